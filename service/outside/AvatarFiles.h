#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

class DemoDatabase;

// The file server: GET "/zb_<account>.a" answers the account's stored avatar bytes.
class AvatarFiles
{
public:
    explicit AvatarFiles(DemoDatabase* database);

    HttpResponse handle(const HttpRequest& request) const;

private:
    DemoDatabase* m_database;
};

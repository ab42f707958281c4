#pragma once

#include "scripts/ScriptOutcome.h"

class DemoDatabase;
class ScriptRegistry;
struct ScriptCall;

// The two password changes of a logged-in account: xgmm.php (login password) and xgzfmm.php
// (pay password).
class PasswordScripts
{
public:
    explicit PasswordScripts(DemoDatabase* database);

    void registerInto(ScriptRegistry& registry);

    ScriptOutcome changeLoginPassword(const ScriptCall& call) const; // xgmm.php
    ScriptOutcome changePayPassword(const ScriptCall& call) const;   // xgzfmm.php

private:
    DemoDatabase* m_database;
};

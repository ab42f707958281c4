#pragma once

#include <QList>
#include <QString>

class QUrl;

// The web tool catalogue: 57 items in their fixed order, the first 56 tools each bound to
// a page of its own, the last ("等待添加") a placeholder for tools to come. The item text
// is the key.
//
// Every tool page is the root of a site of its own. Here all of them live under one
// configurable origin (VARDELO_TOOLS_URL): a tool's page is origin + "/tools/" + its
// slug + "/", so each tool keeps a distinct root path while one server can host them all.
class ToolPageTable
{
public:
    struct Tool
    {
        QString name; // the catalogue text
        QString slug; // path segment of its page; empty for the placeholder
    };

    static const QList<Tool>& items();
    static QString placeholderName() { return QStringLiteral("等待添加"); }
    static QString startToolName() { return QStringLiteral("二维码生成器"); }

    // The tool of that name; nullptr for a text that names no tool (also the placeholder).
    static const Tool* find(const QString& name);
    // The tool whose page path is "/tools/<slug>/"; nullptr when none.
    static const Tool* findBySlug(const QString& slug);
    // origin (no trailing "/") + "/tools/<slug>/"; empty for a text that names no tool.
    static QString pageAddress(const QString& origin, const QString& name);
    // The browser window's first page: the page of "二维码生成器".
    static QString startPageAddress(const QString& origin);
    // Whether address is a tool's page on origin: http or https, the origin's scheme, host
    // and port, no user name, the path of one of the tools. The tool browser shows nothing
    // else: the origin comes from the environment and the address crosses a process boundary.
    static bool isToolPage(const QString& origin, const QUrl& address);
};

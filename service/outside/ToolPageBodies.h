#pragma once

#include <QByteArray>
#include <QString>

// The body (UTF-8 HTML, scripts included) of each tool that works without a network;
// empty for the others. ToolPages wraps it in the common page frame.
QByteArray toolPageBody(const QString& slug);
// The style sheet every tool page shares.
QByteArray toolPageStyle();

#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

class AppContext;
class Shell;

// Changing the avatar: a picture file is chosen, stretched to 100 x 100 and encoded as JPEG
// in memory, previewed in the user centre, confirmed, and uploaded to touxiang.php. Only a
// stored upload keeps the new picture; otherwise the previous one comes back everywhere.
class AvatarChange : public QObject
{
    Q_OBJECT
public:
    AvatarChange(AppContext& context, Shell& shell, QObject* parent = nullptr);

    QCoro::Task<> run();

    static QString dialogTitle() { return QStringLiteral("选择头像文件"); }
    static QString dialogFilter() { return QStringLiteral("图片文件(*.jpg;*.bmp;*.png;*.gif)"); }

private:
    AppContext& m_context;
    Shell& m_shell;
    bool m_running = false;
};

// The yardstick of bench_startup: a bare Qt Widgets window of the main window's size
// (902 × 642) that draws one line of Chinese text in 微软雅黑 and links nothing but Qt
// Widgets. Prints, once the window has painted: "shown <steady clock ns> peak <VmHWM kB>".
#include "StartupReport.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TextWindow : public QWidget
{
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setFont(QFont(QStringLiteral("微软雅黑"), 12));
        painter.drawText(40, 80, QStringLiteral("便民查询 话费充值 账户中心"));
        painted = true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TextWindow window;
    window.setFixedSize(902, 642);
    window.show();
    StartupReport::whenPainted(&window, [] { return 0; });
    return app.exec();
}

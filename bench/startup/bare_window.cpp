// The reference of the start-up benchmark: a bare window of the toolkit, as large as the
// program's, with one label, that tells when it has first painted and quits.
#include "start_probe.h"

#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1260, 720);
    auto *label = new QLabel(QStringLiteral("栎川进销存ERP管理软件"), &window);
    label->move(20, 20);
    startprobe::FirstPaint probe([&window](QObject *o) { return o == &window; },
                                 [] {
                                     startprobe::tellPainted();
                                     QCoreApplication::exit(0);
                                 });
    window.show();
    return app.exec();
}

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("栎川进销存ERP管理软件"));
    window.resize(1260, 720);
    window.show();
    return app.exec();
}

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Palvo"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Palvo"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}

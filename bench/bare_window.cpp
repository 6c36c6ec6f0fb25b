// The least a Qt Widgets program with text can do on screen: map one window that holds one line of
// text, which is what brings in Qt's font system, and run the loop until it is closed. The
// start-up and memory of the tool are measured against it.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(400, 300);
    (new QLabel(QStringLiteral("Returned value:"), &window))->move(10, 10);
    window.show();
    return application.exec();
}

// The least a Qt Widgets program can do on screen: map one empty window and run the loop until
// it is closed. The start-up and memory of the tool are measured against it.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(400, 300);
    window.show();
    return application.exec();
}

// The least a Qt Widgets program can do on screen: map one empty window and run the loop until
// it is closed. The start-up and memory of the tool are measured against it. With --label the
// window holds one line of text, which is what brings in Qt's font system.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(400, 300);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        (new QLabel(QStringLiteral("Returned value:"), &window))->move(10, 10);
    window.show();
    return application.exec();
}

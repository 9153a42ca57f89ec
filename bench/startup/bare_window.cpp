// The baseline of the start-up benchmark: a bare Qt Widgets program showing an empty window.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(515, 469);
    window.show();
    return app.exec();
}

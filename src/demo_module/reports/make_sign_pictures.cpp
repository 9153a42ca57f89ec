// Draws the demo employees' signature pictures at build time: each name in slanted ink with a
// stroke under it, on a transparent background, as NUMBER.png in the output folder.
// Usage: kx_make_sign_pictures OUTPUT_FOLDER NUMBER=NAME...
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QTransform>

namespace {

// Twice the company's SIGNPIC_W x SIGNPIC_H (80 x 40), so the picture stays sharp when printed.
constexpr int kWidth = 160;
constexpr int kHeight = 80;

QImage SignPicture(const QString& name, int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(20, 40, 130);
    painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    QFont font(QStringLiteral("Noto Serif CJK TC"));
    font.setPixelSize(34);
    font.setItalic(true);
    painter.setFont(font);
    // Handwriting leans forward.
    painter.setTransform(QTransform().shear(-0.25, 0).translate(18, 0));
    painter.drawText(QRect(0, 4, kWidth, 48), Qt::AlignCenter, name);
    painter.resetTransform();

    // The stroke under the name, a little different for each person.
    QPainterPath stroke;
    stroke.moveTo(14, 62);
    stroke.cubicTo(50, 50 + seed * 3, 100, 76 - seed * 2, 148, 54);
    painter.drawPath(stroke);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        err << "usage: kx_make_sign_pictures OUTPUT_FOLDER NUMBER=NAME...\n";
        return 2;
    }
    const QDir out(args.front());
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }
    for (int i = 1; i < args.size(); ++i) {
        const QString number = args[i].section(u'=', 0, 0);
        const QString name = args[i].section(u'=', 1);
        const QString file = out.filePath(number + QStringLiteral(".png"));
        if (number.isEmpty() || name.isEmpty() || !SignPicture(name, i).save(file)) {
            err << "cannot write the picture of " << args[i] << " to " << file << "\n";
            return 1;
        }
    }
    return 0;
}

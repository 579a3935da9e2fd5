// draw_pictures <icon font> <title font> <copyright> <licence> <images folder>
// Draws the program's pictures that are made at build time into the build's images folder:
//   home/<tile>.png, home/<tile>_dark.png  the module and bill-type tiles of the picture table
//                                           (src/widgets/module/module_pictures.h)
//   other/china.webp, asia.webp, europe.webp  the server areas' pictures
//   flag/<code>.png                          the interface languages' flags
//   login/pc_log_back.webp, login_web.webp, app_title.png, app_title_en.png, network.png
//                                           the login screens' background, illustration, titles
//                                           and bottom band
// Beside the pictures that use glyphs of the icon font it writes the font's copyright and
// licence as "LICENSE-MaterialIcons.txt". Runs on Qt's offscreen platform; an icon font that
// lacks a glyph of the table fails the build.
#include "widgets/module/module_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRawFont>
#include <QTextStream>
#include <QtMath>

#include <cmath>
#include <functional>

namespace {

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

bool save(const QImage &img, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool webp = path.endsWith(QLatin1String(".webp"));
    // Lossless: the pictures are flat colours and soft edges.
    if (!img.save(path, webp ? "WEBP" : "PNG", webp ? 100 : -1)) {
        err() << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

// A picture drawn at `scale` times its size and scaled down smoothly, so that thin parts keep
// their weight.
QImage drawn(int w, int h, int scale, const std::function<void(QPainter &, double w, double h)> &paint)
{
    QImage big = canvas(w * scale, h * scale);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        paint(p, w, h);
    }
    return scale == 1 ? big : big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}

// --- glyphs -------------------------------------------------------------------------------------

struct Glyphs
{
    QString family;
    QRawFont raw;

    bool has(char16_t glyph) const { return raw.supportsCharacter(QChar(glyph)); }

    // The glyph's outline at the pixel size, its ink centred on `centre`.
    QPainterPath path(char16_t glyph, double pixelSize, QPointF centre) const
    {
        QFont f(family);
        f.setPixelSize(qRound(pixelSize));
        QPainterPath path;
        path.addText(0, 0, f, QString(QChar(glyph)));
        const QRectF ink = path.boundingRect();
        return path.translated(centre - ink.center());
    }
};

// A tile: a rounded square in the tint with the glyph in white over it.
QImage tile(const Glyphs &glyphs, const ModulePictures::Tile &t, bool dark)
{
    constexpr int kSize = 96;
    return drawn(kSize, kSize, 1, [&](QPainter &p, double w, double h) {
        const QRectF box(0, 0, w, h);
        QPainterPath square;
        square.addRoundedRect(box, w * 0.24, h * 0.24);
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        const QColor c = argb(ModulePictures::tintColour(t.tint, dark));
        fill.setColorAt(0, c.lighter(112));
        fill.setColorAt(1, c);
        p.fillPath(square, fill);
        p.fillPath(glyphs.path(t.glyph, w * 0.62, box.center()), dark ? QColor(255, 255, 255, 235) : Qt::white);
    });
}

// --- flags --------------------------------------------------------------------------------------

// A five-pointed star of outer radius r at c, its first point towards `towards` (straight up when
// towards is c).
QPainterPath star(QPointF c, double r, QPointF towards)
{
    double start = -M_PI / 2;
    if (towards != c)
        start = std::atan2(towards.y() - c.y(), towards.x() - c.x());
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double a = start + i * M_PI / 5;
        const double len = i % 2 == 0 ? r : r * 0.382;
        const QPointF pt(c.x() + len * std::cos(a), c.y() + len * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

void stripes(QPainter &p, double w, double h, std::initializer_list<std::pair<double, QColor>> bands)
{
    double total = 0;
    for (const auto &b : bands)
        total += b.first;
    double y = 0;
    for (const auto &b : bands) {
        const double hh = h * b.first / total;
        p.fillRect(QRectF(0, y, w, hh + 0.5), b.second);
        y += hh;
    }
}

// The red field with its large star and four small ones turned towards it, on a grid of 30 x 20.
void chinaFlag(QPainter &p, double w, double h)
{
    p.fillRect(QRectF(0, 0, w, h), argb(0xFFDE2910));
    const double u = w / 30;
    const QColor yellow = argb(0xFFFFDE00);
    const QPointF big(5 * u, 5 * u);
    p.fillPath(star(big, 3 * u, big), yellow);
    for (const QPointF small : {QPointF(10, 2), QPointF(12, 4), QPointF(12, 7), QPointF(10, 9)})
        p.fillPath(star(small * u, u, big), yellow);
}

void unionFlag(QPainter &p, double w, double h)
{
    const QColor blue = argb(0xFF012169), red = argb(0xFFC8102E);
    p.fillRect(QRectF(0, 0, w, h), blue);
    p.save();
    p.setClipRect(QRectF(0, 0, w, h));
    QPen diagonal(Qt::white, h * 0.2);
    p.setPen(diagonal);
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(w, 0), QPointF(0, h));
    diagonal.setColor(red);
    diagonal.setWidthF(h * 0.066);
    p.setPen(diagonal);
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(w, 0), QPointF(0, h));
    p.restore();
    p.fillRect(QRectF(w / 2 - h / 6, 0, h / 3, h), Qt::white);
    p.fillRect(QRectF(0, h / 3, w, h / 3), Qt::white);
    p.fillRect(QRectF(w / 2 - h / 10, 0, h / 5, h), red);
    p.fillRect(QRectF(0, h * 0.4, w, h / 5), red);
}

void portugalFlag(QPainter &p, double w, double h)
{
    const double split = w * 0.4;
    p.fillRect(QRectF(0, 0, split, h), argb(0xFF006600));
    p.fillRect(QRectF(split, 0, w - split, h), argb(0xFFFF0000));
    const QPointF c(split, h / 2);
    const double r = h * 0.25;
    QPen ring(argb(0xFFFFE000), h * 0.045);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawEllipse(c, r * 0.45, r);
    p.setPen(Qt::NoPen);
    QPainterPath shield;
    const QRectF s(c.x() - r * 0.42, c.y() - r * 0.5, r * 0.84, r * 0.95);
    shield.moveTo(s.topLeft());
    shield.lineTo(s.topRight());
    shield.lineTo(s.right(), s.top() + s.height() * 0.6);
    shield.quadTo(s.right(), s.bottom(), s.center().x(), s.bottom());
    shield.quadTo(s.left(), s.bottom(), s.left(), s.top() + s.height() * 0.6);
    shield.closeSubpath();
    p.fillPath(shield, Qt::white);
    QPainterPath inner;
    inner.addRect(s.adjusted(s.width() * 0.2, s.height() * 0.18, -s.width() * 0.2, -s.height() * 0.3));
    p.fillPath(inner, argb(0xFF003399));
}

using FlagPainter = void (*)(QPainter &, double, double);

struct Flag
{
    const char *code;
    FlagPainter paint;
};

const Flag kFlags[] = {
    {"cn", chinaFlag},
    {"en", unionFlag},
    {"es",
     [](QPainter &p, double w, double h) {
         stripes(p, w, h, {{1, argb(0xFFAA151B)}, {2, argb(0xFFF1BF00)}, {1, argb(0xFFAA151B)}});
     }},
    {"pt", portugalFlag},
    {"ja",
     [](QPainter &p, double w, double h) {
         p.fillRect(QRectF(0, 0, w, h), Qt::white);
         p.setPen(Qt::NoPen);
         p.setBrush(argb(0xFFBC002D));
         p.drawEllipse(QPointF(w / 2, h / 2), h * 0.3, h * 0.3);
     }},
    {"id",
     [](QPainter &p, double w, double h) {
         stripes(p, w, h, {{1, argb(0xFFCE1126)}, {1, Qt::white}});
     }},
    {"vi",
     [](QPainter &p, double w, double h) {
         p.fillRect(QRectF(0, 0, w, h), argb(0xFFDA251D));
         const QPointF c(w / 2, h / 2);
         p.fillPath(star(c, h * 0.32, c), argb(0xFFFFFF00));
     }},
    {"th",
     [](QPainter &p, double w, double h) {
         stripes(p, w, h,
                 {{1, argb(0xFFA51931)}, {1, Qt::white}, {2, argb(0xFF2D2A4A)}, {1, Qt::white}, {1, argb(0xFFA51931)}});
     }},
};

// A flag with a hairline edge, so that white fields stand out on a white sheet.
QImage flagPicture(FlagPainter paint, int w, int h, double radius)
{
    return drawn(w, h, 4, [&](QPainter &p, double fw, double fh) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, fw, fh), radius, radius);
        p.setClipPath(clip);
        paint(p, fw, fh);
        p.setClipping(false);
        p.setPen(QPen(QColor(0, 0, 0, 50), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.25, 0.25, fw - 0.5, fh - 0.5), radius, radius);
    });
}

// A region's picture: a field in the region's colours with a globe from the icon font.
QImage regionPicture(const Glyphs &glyphs, char16_t glyph, quint32 from, quint32 to)
{
    return drawn(150, 100, 2, [&](QPainter &p, double w, double h) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, w, h), 8, 8);
        QLinearGradient field(0, 0, w, h);
        field.setColorAt(0, argb(from));
        field.setColorAt(1, argb(to));
        p.fillPath(clip, field);
        p.fillPath(glyphs.path(glyph, h * 0.72, QPointF(w / 2, h / 2)), QColor(255, 255, 255, 235));
    });
}

// --- login pictures ----------------------------------------------------------------------------

// Soft white shapes over nothing: the login window's gradient, in whichever theme, shows through.
QImage loginBackground()
{
    return drawn(1920, 1080, 1, [](QPainter &p, double w, double h) {
        p.setPen(Qt::NoPen);
        const auto glow = [&](QPointF c, double r, int alpha) {
            QRadialGradient g(c, r);
            g.setColorAt(0, QColor(255, 255, 255, alpha));
            g.setColorAt(1, QColor(255, 255, 255, 0));
            p.setBrush(g);
            p.drawEllipse(c, r, r);
        };
        glow(QPointF(w * 0.88, h * 0.12), h * 0.55, 46);
        glow(QPointF(w * 0.08, h * 0.95), h * 0.45, 36);
        const auto wave = [&](double base, double amp, double phase, int alpha) {
            QPainterPath path(QPointF(0, h));
            for (int x = 0; x <= 96; ++x) {
                const double px = w * x / 96.0;
                path.lineTo(px, base + amp * std::sin(phase + x * M_PI / 24));
            }
            path.lineTo(w, h);
            path.closeSubpath();
            p.setBrush(QColor(255, 255, 255, alpha));
            p.drawPath(path);
        };
        wave(h * 0.78, h * 0.035, 0.0, 22);
        wave(h * 0.84, h * 0.03, 1.7, 26);
        wave(h * 0.9, h * 0.025, 3.1, 30);
        // A ring of thin circles in the upper left.
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(QColor(255, 255, 255, 34 - i * 6), 2));
            p.drawEllipse(QPointF(w * 0.16, h * 0.2), h * (0.08 + i * 0.05), h * (0.08 + i * 0.05));
        }
        // Dots in a loose grid on the right.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 8; ++col)
                p.drawEllipse(QPointF(w * 0.62 + col * 26, h * 0.46 + row * 26), 3, 3);
    });
}

// A desk monitor with a dashboard and a phone beside it with a bill: the program on both.
QImage loginIllustration()
{
    return drawn(800, 560, 1, [](QPainter &p, double, double) {
        const QColor panel(255, 255, 255, 245), frame(255, 255, 255, 200), soft(255, 255, 255, 90);
        const QColor accents[] = {argb(0xFFFFB74D), argb(0xFF4DD0E1), argb(0xFF81C784), argb(0xFFF06292),
                                  argb(0xFF7C8CF8)};
        p.setPen(Qt::NoPen);
        // The monitor: its frame, its screen, its stand.
        p.setBrush(frame);
        p.drawRoundedRect(QRectF(40, 40, 600, 380), 22, 22);
        p.setBrush(soft);
        p.drawRoundedRect(QRectF(290, 420, 100, 60), 6, 6);
        p.drawRoundedRect(QRectF(220, 478, 240, 18), 9, 9);
        // A screen's face with a bar of the primary colour across its top, square at its foot.
        const auto face = [&](const QRectF &r, double radius, double bar) {
            p.setBrush(panel);
            p.drawRoundedRect(r, radius, radius);
            p.setBrush(argb(0xFF5C6FD6));
            p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), bar), radius, radius);
            p.drawRect(QRectF(r.left(), r.top() + bar - 16, r.width(), 16));
        };
        // The dashboard: a top bar, a side menu, figure cards, bars, a line and a ring.
        face(QRectF(60, 60, 560, 340), 12, 36);
        p.setBrush(argb(0xFFE8ECFA));
        p.drawRect(QRectF(60, 96, 90, 304));
        for (int i = 0; i < 6; ++i) {
            p.setBrush(i == 1 ? argb(0xFF5C6FD6) : argb(0xFFC5CDEF));
            p.drawRoundedRect(QRectF(74, 114 + i * 36, 62, 14), 7, 7);
        }
        for (int i = 0; i < 3; ++i) {
            p.setBrush(accents[i]);
            p.drawRoundedRect(QRectF(168 + i * 146, 112, 130, 64), 10, 10);
            p.setBrush(QColor(255, 255, 255, 220));
            p.drawRoundedRect(QRectF(182 + i * 146, 126, 60, 10), 5, 5);
            p.drawRoundedRect(QRectF(182 + i * 146, 146, 90, 16), 8, 8);
        }
        const double barsBottom = 372;
        const double heights[] = {70, 110, 90, 140, 120, 160, 130};
        for (int i = 0; i < 7; ++i) {
            p.setBrush(accents[4]);
            p.drawRoundedRect(QRectF(176 + i * 36, barsBottom - heights[i], 22, heights[i]), 5, 5);
        }
        QPainterPath line;
        const double pts[] = {300, 272, 288, 250, 262, 228, 236};
        line.moveTo(187, pts[0]);
        for (int i = 1; i < 7; ++i)
            line.lineTo(187 + i * 36, pts[i]);
        p.setPen(QPen(accents[3], 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        const QRectF ring(462, 210, 130, 130);
        const int spans[] = {140, 100, 70, 50};
        int angle = 90 * 16;
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(accents[i], 22, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(ring.adjusted(11, 11, -11, -11), angle, spans[i] * 16);
            angle += spans[i] * 16;
        }
        // The phone, in front at the right, with a bill's lines and its total.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 48, 90, 60));
        p.drawRoundedRect(QRectF(586, 206, 176, 318), 26, 26);
        p.setBrush(frame);
        p.drawRoundedRect(QRectF(580, 198, 176, 318), 26, 26);
        face(QRectF(592, 222, 152, 270), 14, 40);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(accents[i]);
            p.drawEllipse(QRectF(604, 276 + i * 44, 28, 28));
            p.setBrush(argb(0xFFC5CDEF));
            p.drawRoundedRect(QRectF(642, 280 + i * 44, 88, 9), 4.5, 4.5);
            p.setBrush(argb(0xFFE3E7F7));
            p.drawRoundedRect(QRectF(642, 294 + i * 44, 56, 8), 4, 4);
        }
        p.setBrush(accents[0]);
        p.drawRoundedRect(QRectF(604, 456, 128, 26), 13, 13);
    });
}

// The product's name for the phone's login page, in the primary colour on its light gradient.
QImage titlePicture(const QString &family, const QString &text, int w, int h)
{
    return drawn(w, h, 1, [&](QPainter &p, double fw, double fh) {
        QFont f(family);
        f.setBold(true);
        f.setLetterSpacing(QFont::PercentageSpacing, 108);
        QPainterPath path;
        path.addText(0, 0, f, text);
        QRectF ink = path.boundingRect();
        // Fitted into the picture with a small margin, its proportions kept.
        const double scale = std::min((fw * 0.96) / ink.width(), (fh * 0.8) / ink.height());
        QTransform t;
        t.translate(fw / 2, fh / 2);
        t.scale(scale, scale);
        t.translate(-ink.center().x(), -ink.center().y());
        path = t.map(path);
        p.fillPath(path.translated(0, fh * 0.03), QColor(0x25, 0x3E, 0x87, 40));
        p.fillPath(path, argb(0xFF4159C6));
    });
}

// The band along the bottom of the phone's login page: servers and devices joined by lines.
QImage networkBand()
{
    return drawn(1050, 360, 1, [](QPainter &p, double w, double h) {
        const QColor line(0x41, 0x59, 0xC6, 70), node(0x41, 0x59, 0xC6, 120), fill(0x41, 0x59, 0xC6, 28);
        // Rolling hills of the light primary at the foot.
        QPainterPath hills(QPointF(0, h));
        for (int x = 0; x <= 60; ++x)
            hills.lineTo(w * x / 60.0, h * 0.8 + h * 0.06 * std::sin(x * M_PI / 15));
        hills.lineTo(w, h);
        hills.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(hills);
        const QPointF nodes[] = {{80, 230},  {210, 150}, {340, 220}, {470, 110}, {600, 200},
                                 {730, 130}, {860, 210}, {980, 150}, {300, 80},  {690, 60}};
        const int links[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7},
                                {1, 8}, {8, 3}, {3, 9}, {9, 5}, {2, 4}, {4, 6}, {8, 9}};
        p.setPen(QPen(line, 3, Qt::SolidLine, Qt::RoundCap));
        for (const auto &l : links)
            p.drawLine(nodes[l[0]], nodes[l[1]]);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < int(std::size(nodes)); ++i) {
            const double r = i % 3 == 0 ? 14 : 9;
            p.setBrush(QColor(255, 255, 255, 230));
            p.drawEllipse(nodes[i], r + 4, r + 4);
            p.setBrush(node);
            p.drawEllipse(nodes[i], r, r);
        }
    });
}

bool writeLicence(const QString &copyright, const QString &licence, const QString &folder)
{
    QFile a(copyright), b(licence);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
        err() << "cannot read the icon font's copyright or licence\n";
        return false;
    }
    QDir().mkpath(folder);
    QFile out(folder + QStringLiteral("/LICENSE-MaterialIcons.txt"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write("The pictures of this folder are drawn from glyphs of the Material Design icon font.\n\n");
    out.write(a.readAll());
    out.write("\n\n");
    out.write(b.readAll());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's notes (no runtime folder, no display) are no business of a build; the tool's
    // own failures go to the error stream.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            err() << message << "\n";
    });
    QGuiApplication app(argc, argv);
    if (argc != 6) {
        err() << "usage: draw_pictures <icon font> <title font> <copyright> <licence> <images folder>\n";
        return 2;
    }
    const QString iconFont = QString::fromLocal8Bit(argv[1]);
    const QString titleFont = QString::fromLocal8Bit(argv[2]);
    const QString copyright = QString::fromLocal8Bit(argv[3]);
    const QString licence = QString::fromLocal8Bit(argv[4]);
    const QString out = QString::fromLocal8Bit(argv[5]);

    const int iconId = QFontDatabase::addApplicationFont(iconFont);
    const int titleId = QFontDatabase::addApplicationFont(titleFont);
    if (iconId < 0 || titleId < 0) {
        err() << "cannot load " << (iconId < 0 ? iconFont : titleFont) << "\n";
        return 1;
    }
    Glyphs glyphs{QFontDatabase::applicationFontFamilies(iconId).value(0), QRawFont(iconFont, 96)};
    const QString titleFamily = QFontDatabase::applicationFontFamilies(titleId).value(0);

    bool ok = true;
    for (const ModulePictures::Tile &t : ModulePictures::kTiles) {
        if (!glyphs.has(t.glyph)) {
            err() << "the icon font has no glyph " << Qt::hex << int(t.glyph) << " for " << t.name << "\n";
            return 1;
        }
        const QString base = out + QStringLiteral("/home/") + QString::fromLatin1(t.name);
        ok = save(tile(glyphs, t, false), base + QStringLiteral(".png")) && ok;
        ok = save(tile(glyphs, t, true), base + QStringLiteral("_dark.png")) && ok;
    }
    ok = writeLicence(copyright, licence, out + QStringLiteral("/home")) && ok;

    ok = save(flagPicture(chinaFlag, 150, 100, 8), out + QStringLiteral("/other/china.webp")) && ok;
    // public and language: two globes.
    ok = save(regionPicture(glyphs, 0xE80B, 0xFF22B8A6, 0xFF137A9E), out + QStringLiteral("/other/asia.webp")) && ok;
    ok = save(regionPicture(glyphs, 0xE894, 0xFF3D64D8, 0xFF1F3C88), out + QStringLiteral("/other/europe.webp")) && ok;
    ok = writeLicence(copyright, licence, out + QStringLiteral("/other")) && ok;
    for (const Flag &f : kFlags)
        ok = save(flagPicture(f.paint, 36, 24, 2.5),
                  out + QStringLiteral("/flag/") + QString::fromLatin1(f.code) + QStringLiteral(".png")) &&
             ok;

    ok = save(loginBackground(), out + QStringLiteral("/login/pc_log_back.webp")) && ok;
    ok = save(loginIllustration(), out + QStringLiteral("/login/login_web.webp")) && ok;
    ok = save(titlePicture(titleFamily, QStringLiteral("栎川进销存"), 360, 80),
              out + QStringLiteral("/login/app_title.png")) &&
         ok;
    ok = save(titlePicture(titleFamily, QStringLiteral("ZANVO ERP"), 480, 80),
              out + QStringLiteral("/login/app_title_en.png")) &&
         ok;
    ok = save(networkBand(), out + QStringLiteral("/login/network.png")) && ok;
    return ok ? 0 : 1;
}

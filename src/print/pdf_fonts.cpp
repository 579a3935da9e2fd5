#include "print/pdf_fonts.h"

#include "util/font_util.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QList>

namespace {

struct Registered
{
    QByteArray data; // held, so that its address is not reused by other data
    QString family;
};

// The family of font data, registering it on first use; empty when it is no usable font.
QString familyOf(const QByteArray &data)
{
    static QList<Registered> known;
    for (const Registered &r : known) {
        if (r.data.constData() == data.constData() && r.data.size() == data.size())
            return r.family;
    }
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = names.isEmpty() ? QString() : names.first();
    known.append({data, family});
    return family;
}

} // namespace

QStringList PdfFonts::families()
{
    QStringList out;
    const std::optional<QByteArray> &base = FontUtil::printFontBytes();
    if (!base)
        return out;
    const QString baseFamily = familyOf(*base);
    if (baseFamily.isEmpty())
        return out;
    out.append(baseFamily);
    for (const QByteArray &extra : FontUtil::appendBytes()) {
        const QString family = familyOf(extra);
        if (!family.isEmpty() && !out.contains(family))
            out.append(family);
    }
    return out;
}

QFont PdfFonts::font(double size, bool bold)
{
    QFont f;
    f.setFamilies(families());
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

#include "widgets/text/super_rich_text.h"

#include "widgets/theme/theme.h"

QList<MarkedSpan> splitMarked(const QString &text, const QList<MarkerText> &markers)
{
    QList<MarkedSpan> out;
    QString plain;
    qsizetype at = 0;
    while (at < text.size()) {
        // The earliest opening marker that has a closing partner.
        qsizetype bestOpen = -1;
        qsizetype bestClose = -1;
        int best = -1;
        for (int i = 0; i < markers.size(); ++i) {
            const QString &m = markers[i].marker;
            if (m.isEmpty())
                continue;
            const qsizetype open = text.indexOf(m, at);
            if (open < 0 || (bestOpen >= 0 && open >= bestOpen))
                continue;
            const qsizetype close = text.indexOf(m, open + m.size());
            if (close < 0)
                continue;
            bestOpen = open;
            bestClose = close;
            best = i;
        }
        if (best < 0) {
            plain += text.mid(at);
            break;
        }
        plain += text.mid(at, bestOpen - at);
        const qsizetype len = markers[best].marker.size();
        const QString segment = text.mid(bestOpen + len, bestClose - bestOpen - len);
        if (!segment.isEmpty()) {
            if (!plain.isEmpty()) {
                out.append({plain, -1});
                plain.clear();
            }
            out.append({segment, best});
        }
        at = bestClose + len;
    }
    if (!plain.isEmpty())
        out.append({plain, -1});
    return out;
}

namespace {

QString css(const RichTextStyle &s)
{
    QString out;
    if (s.size)
        out += QStringLiteral("font-size:%1pt;").arg(*s.size * 0.75);
    if (s.weight)
        out += QStringLiteral("font-weight:%1;").arg(*s.weight);
    if (s.color)
        out += QStringLiteral("color:%1;").arg(s.color->name(QColor::HexArgb));
    return out;
}

QString html(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

SuperRichText::SuperRichText(QList<MarkerText> markers, QString text, Options options, QWidget *parent)
    : QLabel(parent), m_markers(std::move(markers)), m_text(std::move(text)), m_options(options)
{
    m_spans = splitMarked(m_text, m_markers);
    const auto &base = m_options.style;
    QFont f = sysFont(base.size.value_or(14.2), QFont::Weight(base.weight.value_or(QFont::Normal)));
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, base.color.value_or(currentTheme().dialog.text));
    setPalette(pal);
    QString out;
    for (const auto &span : m_spans) {
        if (span.marker < 0)
            out += html(span.text);
        else
            out += QStringLiteral("<span style=\"%1\">%2</span>").arg(css(m_markers[span.marker].style), html(span.text));
    }
    setTextFormat(Qt::RichText);
    setText(out);
    setWordWrap(m_options.softWrap);
    setAlignment(m_options.textAlign | Qt::AlignVCenter);
    if (m_options.selectable)
        setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QString SuperRichText::plainText() const
{
    QString out;
    for (const auto &span : m_spans)
        out += span.text;
    return out;
}

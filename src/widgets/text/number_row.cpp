/*
 * Supplies the pieces of a one-row number text. A caller picks the sign's side and string from the
 * session's configuration, makes labels, and passes them in display order to layOut(). Both
 * session readers look at the configuration when called, so a row built before it loads has no
 * sign.
 */
#include "widgets/text/number_row.h"

#include "util/session.h"

#include <QHBoxLayout>
#include <QLabel>

namespace NumberRow {

Qt::Alignment rowAlignment(std::optional<Qt::Alignment> textAlign)
{
    if (textAlign) {
        const Qt::Alignment h = *textAlign & Qt::AlignHorizontal_Mask;
        if (h == Qt::AlignLeft || h == Qt::AlignLeading)
            return Qt::AlignLeft;
        if (h == Qt::AlignHCenter)
            return Qt::AlignHCenter;
    }
    // AlignJustify and a value with only vertical flags end up here too.
    return Qt::AlignRight;
}

SignPlace signPlace()
{
    const auto &config = session().config;
    if (!config)
        return SignPlace::None;
    switch (config->currencyPosition) {
    case 0:
        return SignPlace::Before;
    case 1:
        return SignPlace::After;
    default:
        return SignPlace::None;
    }
}

QString currencySign()
{
    const auto &config = session().config;
    return config ? config->currency : QString();
}

TextStyle signStyle(const TextStyle &amountStyle, bool small)
{
    TextStyle s = amountStyle;
    // An amount of size 12 gets a sign of 6 when small, otherwise 9.
    s.size = amountStyle.size * (small ? 0.5 : 0.75);
    return s;
}

QLabel *label(const QString &text, const TextStyle &style)
{
    // Has no parent until layOut() adds it to the owner's row, which makes the owner its parent.
    auto *l = new QLabel(text);
    l->setFont(style.font());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, style.color.isValid() ? style.color : currentTheme().components.textColor);
    l->setPalette(pal);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QHBoxLayout *layOut(QWidget *owner, const QList<QWidget *> &items, Qt::Alignment alignment)
{
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Left gets a stretch only after the items, right only before them; centre gets both, which
    // share the free room equally.
    if (alignment != Qt::AlignLeft)
        row->addStretch(1);
    // The items stand on one centre line, as a row of texts does.
    for (QWidget *w : items)
        row->addWidget(w, 0, Qt::AlignVCenter);
    if (alignment != Qt::AlignRight)
        row->addStretch(1);
    return row;
}

} // namespace NumberRow

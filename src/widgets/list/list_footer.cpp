/*
 * Shows one of three states below a list: a loading row, an end line or nothing. The constructor
 * builds the loading row and one end line, and setState and setShowEnd only store new values. Both
 * then go through redraw, which alone decides what is visible and how high the footer is.
 */
#include "widgets/list/list_footer.h"

#include "util/translate.h"
#include "widgets/paint/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The loading spinner's colour is the same in every list.
const QColor kSpinnerColour = QColor::fromRgba(0xFFEEA300);

QLabel *styledLabel(const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(style.font());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

ListFooter::ListFooter(ListFooterOptions options, QWidget *parent) : QWidget(parent), m_options(options)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_loadingRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_loadingRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_loadingText = styledLabel(m_options.style, m_loadingRow);
    m_spinner = new Spinner(m_options.spinnerSize, 2, kSpinnerColour, m_loadingRow);
    row->addStretch();
    row->addWidget(m_loadingText);
    row->addSpacing(m_options.spinnerSize);
    row->addWidget(m_spinner);
    row->addStretch();
    col->addWidget(m_loadingRow);

    // Exactly one end line exists: m_endText stays null when the owner gave a widget, and redraw
    // relies on that to choose between them.
    if (m_options.endWidget) {
        m_options.endWidget->setParent(this);
        col->addWidget(m_options.endWidget, 0, Qt::AlignCenter);
    } else {
        m_endText = styledLabel(m_options.style, this);
        col->addWidget(m_endText);
    }
    redraw();
}

void ListFooter::setState(bool isAll, bool isLoading, int count)
{
    m_options.isAll = isAll;
    m_options.isLoading = isLoading;
    m_options.count = count;
    redraw();
}

void ListFooter::setShowEnd(bool on)
{
    m_options.showEnd = on;
    redraw();
}

void ListFooter::redraw()
{
    // isAll wins over isLoading: with both set the loading row stays hidden and the end line
    // shows, if showEnd allows it.
    const bool loading = m_options.isLoading && !m_options.isAll;
    const bool end = !loading && m_options.showEnd;
    m_loadingRow->setVisible(loading);
    if (loading)
        m_loadingText->setText(tt(QStringLiteral("加载中")) + QStringLiteral("..."));
    if (m_endText) {
        m_endText->setVisible(end);
        if (end)
            m_endText->setText(ttArgs(QStringLiteral("全部共%s条数据"), {QString::number(m_options.count)}));
    } else {
        m_options.endWidget->setVisible(end);
    }
    // The default lines are a box of the given height; the owner's end line keeps its own.
    if (loading || (end && m_endText)) {
        setFixedHeight(m_options.height);
    } else if (end) {
        // Lifts the fixed height an earlier state may have set, which would otherwise squeeze or
        // stretch the owner's widget.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(0);
    }
}

QString ListFooter::shownText() const
{
    // isVisibleTo asks whether the row would show if the footer did, so the answer also holds
    // while the footer itself is not on screen.
    if (m_loadingRow->isVisibleTo(this))
        return m_loadingText->text();
    if (m_endText && m_endText->isVisibleTo(this))
        return m_endText->text();
    return {};
}

bool ListFooter::showsSpinner() const
{
    return m_loadingRow->isVisibleTo(this);
}

/*
 * Supplies a fixed title and a single centred note to the page base it derives from, which asks
 * for them through title() and buildBody().
 */
#include "widgets/screen/pending_screen.h"

#include "util/translate.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

PendingScreen::PendingScreen(QString titleText, QWidget *parent)
    : InfoPageState(parent), m_titleText(std::move(titleText))
{
}

QString PendingScreen::pendingText()
{
    return tt(QStringLiteral("此页面尚未包含在当前版本中"));
}

QWidget *PendingScreen::title()
{
    auto *t = new QLabel(m_titleText);
    t->setObjectName(QStringLiteral("pendingTitle"));
    // QLabel would otherwise guess the format, and a title containing markup would be rendered
    // instead of shown literally.
    t->setTextFormat(Qt::PlainText);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *PendingScreen::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 80, 24, 24);
    QLabel *note = plainLabel(pendingText(), 14, currentTheme().page.secondaryText);
    note->setObjectName(QStringLiteral("pendingNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    // Takes up the spare height, so the note stays near the top, below the 80 pixel margin.
    column->addStretch(1);
    return body;
}

/*
 * Fills a given widget with one centred, wrapping note and returns that same widget.
 */
#include "pages/bill/info/bill_sub_pages.h"

#include "widgets/screen/bill_notifiers.h"
#include "widgets/screen/pending_screen.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget *pendingBillBody(QWidget *owner)
{
    // The column installs itself on owner, so owner must not be null or have a layout yet.
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(24, 80, 24, 24);
    QLabel *note = plainLabel(PendingScreen::pendingText(), 14, currentTheme().page.secondaryText);
    note->setObjectName(QStringLiteral("pendingNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);
    return owner;
}

#pragma once

#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/text/super_rich_text.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace hometest {

inline void click(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    ASSERT_TRUE(w);
    QTest::mouseClick(w, button, {}, w->rect().center());
}

// The open confirmation, none when no question is open.
inline ConfirmDialog *openQuestion()
{
    const auto routes = DialogRoute::openRoutes();
    for (auto it = routes.rbegin(); it != routes.rend(); ++it)
        if (!(*it)->isClosed())
            if (auto *dialog = (*it)->findChild<ConfirmDialog *>())
                return dialog;
    return nullptr;
}

inline QString dialogText(const QWidget *dialog)
{
    QStringList texts;
    if (!dialog)
        return QStringLiteral("<no dialog>");
    for (const SuperRichText *rich : dialog->findChildren<SuperRichText *>())
        texts << rich->text();
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts.join(u'|');
}

// Waits for the question, checks that it asks text and answers it with a click.
inline void answerQuestion(const QString &text, bool yes)
{
    EXPECT_EVENTUALLY(openQuestion() != nullptr);
    ConfirmDialog *dialog = openQuestion();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialogText(dialog).contains(text)) << dialogText(dialog).toStdString();
    click(yes ? static_cast<QWidget *>(dialog->confirmButton()) : static_cast<QWidget *>(dialog->cancelButton()));
    // Until its barrier has gone too, it takes the clicks meant for the window.
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
}

// Types text into w as a user would: Latin keys as key presses, other text as an input method
// commits it.
inline void typeText(QWidget *w, const QString &text)
{
    ASSERT_TRUE(w);
    QString latin;
    const auto flushLatin = [&] {
        if (!latin.isEmpty())
            QTest::keyClicks(w, latin);
        latin.clear();
    };
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            latin += ch;
            continue;
        }
        flushLatin();
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        QApplication::sendEvent(w, &commit);
    }
    flushLatin();
}

// Keeps a picture of what a test shows when ERP_SHOT_DIR names a folder.
inline void shot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
    if (!dir.isEmpty() && w)
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace hometest

#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QString>
#include <QStringView>
#include <QVariant>

class ExIconButton;
class TextEditor;

// The phone page that asks for a new password twice and closes with it (a QString), sending nothing.
class InputPasswordPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"InputPasswordPage";
    struct Args
    {
        QString title;
        // From a map with the text "title" (required).
        static Result<Args> fromVariant(const QVariant &);
    };

    explicit InputPasswordPage(Args args, QWidget *parent = nullptr);

    TextEditor *passwordField() const { return m_password; }
    TextEditor *repeatField() const { return m_repeat; }
    ExIconButton *nextButton() const { return m_next; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void next();

    Args m_args;
    TextEditor *m_password = nullptr;
    TextEditor *m_repeat = nullptr;
    ExIconButton *m_next = nullptr;
};

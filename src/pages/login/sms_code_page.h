#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

class QLabel;
class TextEditor;

// The phone page on which the four digits of a verification code are typed; it checks them with the server and closes
// with the accepted code (a QString), or with nothing.
class SmsCodePage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SmsCodePage";
    struct Args
    {
        QString account;
        QString purpose;
        bool isMobile = false;
        // From a map with the texts "account" and "purpose" and the flag "isMobile", all required.
        static Result<Args> fromVariant(const QVariant &);
    };

    explicit SmsCodePage(Args args, QWidget *parent = nullptr);

    // The title of a purpose as the instructions name it (translated); empty for an unknown one.
    static QString purposeTitle(const QString &purpose);

    // Digit box 0..3.
    TextEditor *box(int index) const { return m_boxes.value(index); }
    QLabel *instructions() const { return m_instructions; }
    QLabel *hint() const { return m_hint; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void boxChanged(int index, const QString &text);
    QCoro::Task<void> verify();

    Args m_args;
    QList<TextEditor *> m_boxes;
    QLabel *m_instructions = nullptr;
    QLabel *m_hint = nullptr;
};

#pragma once

#include "widgets/theme/theme.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class ExIconButton;

// The interface language chooser: a text button showing the current language (its flag and/or
// "语言： " and its name) that opens a sheet of the languages of the language list, in list order.
// Choosing another language switches to it and, when asked to, offers to log in again.
class LanguageSelect : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        bool showFlag = false;
        bool showName = false;
        std::optional<QString> title;   // none: "语言：" translated
        QWidget *child = nullptr;       // replaces the built content; the button takes ownership
        std::optional<TextStyle> style; // none: white 13
        bool askRelogin = false;
    };

    explicit LanguageSelect(Params params, QWidget *parent = nullptr);

    ExIconButton *button() const { return m_button; }
    // Opens the language sheet and carries out the choice, as a press does.
    QCoro::Task<void> choose();

    // The flag picture of a language list entry, as an asset name ("flag/" + its flag).
    static QString flagAsset(const QString &flag);

private:
    QWidget *content();

    Params m_params;
    ExIconButton *m_button = nullptr;
};

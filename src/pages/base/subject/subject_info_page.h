#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class SubjectItem;
class TextEditor;

// Creates a money subject (a settlement account, a fee or an income subject) under a parent code.
// A save that the server accepted closes the screen with the new subject as a money line of
// amount 0, not selected; leaving without a save closes it with nothing.
class SubjectInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SubjectInfoPage";
    struct Args
    {
        // The parent code of the new subject ("10": a settlement account).
        QString parCode = QStringLiteral("10");
        // Reads "parCode" (a text; "10" when absent).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit SubjectInfoPage(const Args &args);
    ~SubjectInfoPage() override;

    // Opens the editor as a floating window `width` wide (none: the default size) after the
    // rights check of the navigation; the new money line, none when left unsaved or refused.
    static QCoro::Task<std::shared_ptr<SubjectItem>> create(QString parCode, std::optional<int> width = std::nullopt);

    // The name field, once the body is built.
    TextEditor *nameField() const;
    // A save is waiting for the server.
    bool saving() const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    struct Impl;
    std::unique_ptr<Impl> d;
};

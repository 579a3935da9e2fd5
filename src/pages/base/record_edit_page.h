#pragma once

#include "widgets/screen/info_page_state.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;
class TextEditor;

// A small editor of one base record (a partner, a warehouse, a staff member): a title, a column
// of labelled text fields, and a save that closes the page with the record the server kept. A
// failed save keeps the page open with what was typed.
class RecordEditPage : public InfoPageState
{
    Q_OBJECT
public:
    RecordEditPage(const QString &objectName, const QString &titleText);

protected:
    // Adds the fields with addField.
    virtual void buildFields() = 0;
    // Sends the record; the saved record as the page's close value, none when it was refused.
    virtual QCoro::Task<std::optional<QVariant>> saveRecord() = 0;

    // A labelled text field below the others; onChanged follows every edit.
    TextEditor *addField(const QString &titleText, const QString &value, bool autofocus = false,
                         std::function<void(const QString &)> onChanged = {});

    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    QString m_title;
    QVBoxLayout *m_column = nullptr;
    bool m_saving = false;
};

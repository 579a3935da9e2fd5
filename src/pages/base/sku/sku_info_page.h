#pragma once

#include "entity/base/sku_group_entity.h"
#include "util/enums.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QVBoxLayout;
class TextEditor;

// The editor of one colour or size group: its values in a two-column grid of fields that grows
// as the user types, and its name. A value is deleted by emptying it; "置顶" moves it to the front
// at once on the server. The whole group is saved in one request; the page closes with true once
// the server took it, and with nothing when left. A save the server refuses because a bill still
// uses a value offers to open that bill. Opened by name it reads a map with "group"
// (SkuGroupData), "action" ("ADD" or "EDIT"), "type_id" and "type_name".
class SkuInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SkuInfoPage";
    struct Args
    {
        SkuGroupData group;
        InfoAction action = InfoAction::ADD;
        qint64 typeId = 0;
        QString typeName;
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // One value as it is being edited: its id (none for a value not saved yet) and its text.
    struct SkuNameEditField
    {
        std::optional<qint64> id;
        QString text;
    };

    // The fields of a new group.
    static constexpr int kNewFields = 4;
    // From a tap on the dashed "+" to the focus on the first of the two fields it added.
    static constexpr int kAddFocusDelayMs = 200;

    explicit SkuInfoPage(const Args &args);
    ~SkuInfoPage() override;

    const Args &args() const { return m_args; }
    QList<SkuNameEditField> fields() const;
    int fieldCount() const { return int(m_fields.size()); }
    // The text field of value i, none while the body is not built.
    TextEditor *valueField(int i) const;
    TextEditor *nameField() const { return m_name; }
    bool changed() const { return m_changed; }
    // The pending focus after "+"; tests check its delay and may fire it.
    QTimer *addFocusTimer() { return &m_addFocus; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onShow() override;
    void onSaveInfo() override;
    void onCancelInfo() override;

private:
    struct Field
    {
        SkuNameEditField value;
        QPointer<TextEditor> editor;
        QPointer<QWidget> cell;
    };

    int indexOf(const Field *field) const;
    Field *addField();
    QWidget *buildCell(Field *field);
    // Puts the cells in the grid in the order of the fields.
    void placeCells();
    // The block grid that holds the cell at index, made when missing, and the cell put there.
    QGridLayout *blockOf(int index);
    void putCell(QWidget *cell, int index);
    void sizeCells();
    void submitted(Field *field);
    QCoro::Task<void> openActions(Field *field);
    void moveToTop(Field *field);
    QCoro::Task<void> save();
    QCoro::Task<void> leave();
    QCoro::Task<void> showRefusal(Json refusal);

    bool eventFilter(QObject *watched, QEvent *event) override;

    Args m_args;
    std::vector<std::unique_ptr<Field>> m_fields;
    bool m_changed = false;
    bool m_busy = false;
    QPointer<QWidget> m_gridBox;
    // The cells stand in blocks of a few rows each: painting one field then walks the cells of
    // its own block only, not every cell of a long group.
    QVBoxLayout *m_grid = nullptr;
    std::vector<QGridLayout *> m_blocks;
    TextEditor *m_name = nullptr;
    QTimer m_addFocus;
    Field *m_focusAfterAdd = nullptr;
};

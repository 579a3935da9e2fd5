#pragma once

#include "entity/base/unit_entity.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class ExButton;
class ExIconButton;
class SaveAndCancel;
class GoodsInfoModel;
class QLabel;
class QWidget;
class SuperRichText;

// A package's name on its chip: the name, followed by ":" and the rate for a rate other than 1.
QString specChipText(const UnitDataSpecList &spec);
// A package chip of the unit pickers: filled and outlined in the primary colour when marked.
ExButton *specChip(const QString &text, bool marked, std::function<void()> onTap);

// Which packages of the goods' unit the goods uses. The marks are made on the model's unit at
// once (so that a package added on the server is there when the page closes); closing without
// confirming puts the marks back as they were when the page opened, so the save never sends
// packages the user gave up on while the price matrix still shows the old ones.
class SelectSpecPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 600;

    explicit SelectSpecPage(GoodsInfoModel &model, QWidget *parent = nullptr);
    ~SelectSpecPage() override;

    // Opens the page as a dialog; true when the packages were confirmed.
    static QCoro::Task<bool> open(GoodsInfoModel &model);

    // The chips in the unit's order, and the add button (for tests and pictures).
    QList<ExButton *> chips() const { return m_chips; }
    QWidget *addButton() const { return m_add; }
    ExIconButton *saveButton() const;
    ExIconButton *cancelButton() const;

private:
    QCoro::Task<void> tapChip(int index);
    QCoro::Task<void> addSpec();
    void save();
    void redraw();
    UnitData &unit() const;
    QString defaultSpecName() const;

    GoodsInfoModel &m_model;
    SuperRichText *m_info = nullptr;
    QWidget *m_chipBox = nullptr;
    QList<ExButton *> m_chips;
    QWidget *m_add = nullptr;
    SaveAndCancel *m_buttons = nullptr;
    bool m_busy = false;
};

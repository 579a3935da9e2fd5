#pragma once

#include "model/goods_info_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;
class WrapTextButton;

// Edits the goods' SKU pictures as cards: each names a spec and, when the goods has them, one of
// its chosen colours and sizes, and holds one picture. The first card is the blank one on which
// the next picture is made. It works on copies of the model's cards: only "保存" hands a new
// list back, and the caller puts it in the model.
class SelectSkuImageSheet : public QWidget
{
    Q_OBJECT
public:
    explicit SelectSkuImageSheet(GoodsInfoModel &model, QWidget *parent = nullptr);
    ~SelectSkuImageSheet() override;

    // Opens the sheet in a floating dialog 800 wide that a click outside leaves open. The new list
    // of cards after "保存", none after the close button.
    static QCoro::Task<std::optional<QList<GoodsSkuImageData>>> show(GoodsInfoModel &model);

    // Called with the cards to hand back when "保存" is pressed, before the dialog closes.
    std::function<void(QList<GoodsSkuImageData>)> onSave;

    // The cards as shown, the blank one first.
    QList<GoodsSkuImageData> cards() const;
    int currentIndex() const { return m_current; }
    // The cards that "保存" hands back now.
    QList<GoodsSkuImageData> savedCards() const;

private:
    struct Value
    {
        qint64 id = 0; // the firm value's id, else the standard value's
        QString name;
        bool standard = false; // the id is a standard value's
    };
    void loadSkuList();
    void redraw();
    QWidget *head();
    QWidget *valueSection(const QString &title, int dimension, const QList<Value> &values);
    QWidget *card(int index);
    void tapCard(int index);
    void tapValue(int dimension, const Value &value);
    bool checkSelection();
    void pictureTaken(int index);
    QCoro::Task<void> deleteCard(int index);
    void save();
    static std::shared_ptr<GoodsSkuImageData> blankCard(const GoodsInfoModel &model);

    GoodsInfoModel &m_model;
    QList<Value> m_specList;
    QList<Value> m_colorList;
    QList<Value> m_sizeList;
    // Shared so that a picture slot's record stays where it is while cards are put in front.
    QList<std::shared_ptr<GoodsSkuImageData>> m_skuList;
    int m_current = 0;
    qint64 m_chosen[3] = {0, 0, 0}; // spec, colour, size; 0: none chosen
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    bool m_busy = false;
};

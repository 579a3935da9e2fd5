#pragma once

#include "entity/base/goods_list_entity.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/screen/info_page_state.h"
#include "widgets/text/marker_text.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class GoodsListModel;
class QLabel;
class QVBoxLayout;
class SuperRichText;

// The frame of the pages that change many goods of the desktop goods list at once: the chosen
// goods are the list model's selection (every goods of its query with its select-all flag), and a
// save sends one request for all of them after a question that names their number. The model
// stays the list's; the pages only read it.
class BatchEditPage : public InfoPageState
{
    Q_OBJECT
public:
    // The previews show at most this many of the chosen goods.
    static constexpr int kPreviewRows = 20;
    // From this many goods on, the question warns that the change may be slow.
    static constexpr int kSlowCount = 101;
    // The marker of the highlighted parts of the pages' fixed texts.
    static inline const QString kMarker = QStringLiteral("┋");

    explicit BatchEditPage(GoodsListModel &model, QWidget *parent = nullptr);

    GoodsListModel &model() const { return m_model; }
    // The number of chosen goods: the server's count with the select-all flag.
    qint64 selectedCount() const;
    // The first kPreviewRows chosen goods, in the order they were chosen.
    QList<GoodsListData> previewGoods() const;
    // "id_list": the ids of the chosen goods in order.
    Json idList() const;
    bool editAll() const;
    // "你选择了%s个货品, [可能比较慢, ]确认进行批量修改吗？"
    QString questionText() const;
    // A save is on its way (asking, or waiting for the answer).
    bool isSaving() const { return m_saving; }

    // How a refused or failed save is told.
    enum class Failure
    {
        ClientToast, // the request client's own toast
        TipsDialog,  // a tips dialog: "批量修改失败！", a line break and the server's message
    };

protected:
    // Asks, shows the waiting box, and sends body to path with the list's query and without the
    // client's time-outs. Code 0 closes the page with true and shows successToast in the waiting
    // box's place; a refusal or a failure leaves the page open as it was. A positive code other
    // than 0 also leaves it open, with the answer's message in the waiting box's place. True when
    // the page was closed. A save asked for while one is on its way is ignored: the same change
    // sent twice would be applied twice ("加 10" twice).
    QCoro::Task<bool> saveBatch(QString path, Json body, QString successToast, Failure failure = Failure::ClientToast);

    // The highlighted part of a preview row: bold, in the theme's orange.
    static QColor markColor();
    // A text whose parts between two kMarker are drawn bold in markColor() (or in markStyle).
    static SuperRichText *markedText(const QString &text, qreal size = 13,
                                     std::optional<RichTextStyle> markStyle = std::nullopt);
    // A preview cell of texts that come from the data (names, codes): plain runs and highlighted
    // runs, on one line cut with an ellipsis. The data may hold any character, so the runs are
    // joined with a marker of our own rather than kMarker.
    static SuperRichText *previewCell(const QList<std::pair<QString, bool>> &runs, qreal size = 13);
    // A plain text on one line, cut with an ellipsis.
    static QLabel *previewText(const QString &text, qreal size = 13);
    // One cell of a preview row and its share of the row's width.
    struct Cell
    {
        QWidget *widget;
        int share = 1;
    };
    static QWidget *previewRow(const QList<Cell> &cells);
    // The chosen count as the texts show it.
    QString countText() const;
    // The grey line above a preview.
    static QWidget *previewLine(const QString &text);
    // The box the preview rows go in; made anew by each build of the body.
    QWidget *previewBox();
    // The rows of the preview as the page's state stands; redrawPreview asks for them.
    virtual QList<QWidget *> previewRows() { return {}; }
    // Replaces the preview rows after an edit.
    void redrawPreview();

private:
    GoodsListModel &m_model;
    QPointer<QWidget> m_previewBox;
    QVBoxLayout *m_previewLayout = nullptr;
    bool m_saving = false;
    LifeGuard m_life;
};

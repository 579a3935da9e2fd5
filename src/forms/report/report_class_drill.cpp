#include "forms/report/report_class_drill.h"

#include "forms/report/report_columns.h"
#include "util/seam_timer.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/media/load_image.h"

#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QPainter>

namespace {

const QString kId = QStringLiteral("id");
const QString kParId = QStringLiteral("par_id");
const QString kCode = QStringLiteral("code");
const QString kPhoto = QStringLiteral("photo");

// The class picture, read once per asset file.
const QImage &classPicture()
{
    static QHash<QString, QImage> loaded;
    const QString file = Utils::assetFilePath(ReportClassDrill::kClassPicture);
    auto it = loaded.find(file);
    if (it == loaded.end())
        it = loaded.insert(file, QImage(file));
    return *it;
}

// The goods photo of a goods row, centred in its cell; the clicks go through to the grid, so a
// double click on it opens the goods as anywhere else on the row.
class GoodsPhotoCell : public QWidget
{
public:
    explicit GoodsPhotoCell(const QString &photo)
    {
        setObjectName(QStringLiteral("classDrillPhoto"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        LoadImageArgs args;
        args.path = photo;
        args.source = ImgSource::net;
        args.width = ReportClassDrill::kPictureSide;
        args.height = ReportClassDrill::kPictureSide;
        args.fit = ImageFit::cover;
        args.cosStyle = ReportClassDrill::kPhotoStyle;
        m_image = new LoadImage(std::move(args));
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_image->setFixedSize(int(ReportClassDrill::kPictureSide), int(ReportClassDrill::kPictureSide));
        line->addWidget(m_image, 0, Qt::AlignCenter);
    }
    QSize sizeHint() const override { return QSize(); }
    LoadImage *image() const { return m_image; }

private:
    LoadImage *m_image = nullptr;
};

} // namespace

ReportClassDrill::ReportClassDrill(QWidget *form, FormGridController &grid, std::function<void()> reload)
    : m_form(form), m_grid(grid), m_reload(std::move(reload))
{
}

bool ReportClassDrill::isClassRow(const DataRow &row)
{
    return gridRowValue(row, kClsField).toBool();
}

bool ReportClassDrill::openRow(const DataRowPtr &row)
{
    if (!row || !isClassRow(*row))
        return false;
    const std::optional<qint64> id = gridRowInt(row, kId);
    // A class without its id cannot be listed; it is still no goods to open.
    if (id)
        goDown(*id, gridRowInt(row, kParId).value_or(m_parId));
    return true;
}

void ReportClassDrill::goDown(qint64 classId, qint64 parentId)
{
    m_parId = classId;
    m_path.append(Step{parentId, classId});
    m_pending = Pending::focus;
    ++m_walk;
    m_reload();
}

void ReportClassDrill::goUp()
{
    if (m_path.isEmpty())
        return;
    const Step last = m_path.takeLast();
    m_parId = last.parId;
    m_leftClass = last.classId;
    m_pending = Pending::select;
    ++m_walk;
    m_reload();
}

std::vector<DataColumnPtr> ReportClassDrill::leadColumns(const QString &prefix)
{
    const Alive alive = m_life.watch();
    DataColumnPtr cls = DataColumn::make(QString(), kClsField, DataColumnType::dynamic());
    cls->width = kClassColumnWidth;
    cls->minWidth = kClassColumnWidth;
    cls->readOnly = true;
    cls->enableColumnDrag = false;
    cls->enableEditingMode = false;
    cls->enableSorting = false;
    cls->enableDropToResize = false;
    cls->enableRowChecked = false;
    cls->fixedConfig = true;
    cls->print = false;
    cls->cellPadding = QMarginsF(0, 0, 0, 0);
    cls->titlePadding = QMarginsF(0, 0, 0, 0);
    cls->titleWidget = [this, alive, prefix](DataColumn &) -> QWidget * {
        ExIconButton::Params p;
        p.icon = kUpGlyph;
        p.iconSize = kUpGlyphSize;
        // The title row is low: the glyph alone, without the face's margins.
        p.padding = QMargins();
        p.iconPadding = QMargins();
        p.onPressed = [this, alive] {
            if (alive)
                goUp();
        };
        auto *up = new ExIconButton(std::move(p));
        up->setObjectName(prefix + QStringLiteral("Up"));
        return up;
    };
    // A class row shows the class picture; the goods photo lies over a goods row's cell.
    cls->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.row || !isClassRow(*ctx.row))
            return view;
        view.paint = [](QPainter &p, const QRectF &box) {
            const QImage &picture = classPicture();
            if (picture.isNull())
                return;
            const QRectF target(box.center().x() - kPictureSide / 2, box.center().y() - kPictureSide / 2, kPictureSide,
                                kPictureSide);
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, picture);
            p.restore();
        };
        return view;
    };
    cls->additionalWidget = [](DataCell &cell, DataGridStateManager &) -> QWidget * {
        const DataRow *row = cell.row();
        if (!row || isClassRow(*row))
            return nullptr;
        return new GoodsPhotoCell(gridRowText(*row, kPhoto));
    };

    DataColumnPtr name = ReportColumns::text(QStringLiteral("品名"), kNameField, kNameWidth, false);
    // A goods row reads as its code followed at once by its name, on screen, in the export and
    // on paper.
    name->formatter = [](const DataCell &cell) -> QVariant {
        const DataRow *row = cell.row();
        if (!row)
            return cell.value();
        const QString text = gridRowText(*row, kNameField);
        return isClassRow(*row) ? text : gridRowText(*row, kCode) + text;
    };
    return {cls, name};
}

void ReportClassDrill::setUpGrid(FormGrid::Params &p)
{
    const Alive alive = m_life.watch();
    std::function<void()> own = std::move(p.afterRefresh);
    p.afterRefresh = [this, alive, own = std::move(own)] {
        if (own)
            own();
        if (alive)
            afterReload();
    };
    p.onKeyPressed = [this, alive](const DataKeyManagerEvent &event) -> QCoro::Task<bool> {
        if (alive && event.kind == DataKeyManagerEvent::Press && event.key == Qt::Key_Escape)
            goUp();
        // The grid handles every key as well, Escape included.
        co_return true;
    };
}

void ReportClassDrill::afterReload()
{
    const Pending pending = std::exchange(m_pending, Pending::none);
    switch (pending) {
    case Pending::none:
        return;
    case Pending::focus:
        m_grid.setFocus();
        return;
    case Pending::select: {
        const Alive alive = m_life.watch();
        const int walk = m_walk;
        const qint64 classId = m_leftClass;
        SeamTimer::singleShot(kSelectDelayMs, m_form, [this, alive, walk, classId] {
            // A later walk decides the selection itself.
            if (alive && walk == m_walk)
                selectLeftClass(classId);
        });
        return;
    }
    }
}

void ReportClassDrill::selectLeftClass(qint64 classId)
{
    for (const DataRowPtr &row : m_grid.rows()) {
        // A goods filed under the level may carry the same number as the class.
        if (row && isClassRow(*row) && gridRowInt(row, kId) == classId) {
            m_grid.setFocusCell(kNameField, row);
            return;
        }
    }
}

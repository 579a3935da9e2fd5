#pragma once

#include "util/life_guard.h"
#include "widgets/grid/form_grid.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class FormGridController;

// The walk down the goods class tree that the class total reports share: the level listed (the
// class sent as "class_id", 0 at the top), the classes entered on the way down, the grid's first
// two columns (the class picture or goods photo with the button that goes up, and the name), and
// what the grid does once a level has loaded: after going down a cell is current and the grid has
// the focus; after going up, a moment later, the class that was left is current in its name cell.
// Escape in the grid goes up and the grid still handles the key itself.
class ReportClassDrill
{
public:
    // One level entered: the level listed before, and the class entered from it.
    struct Step
    {
        qint64 parId = 0;
        qint64 classId = 0;
        bool operator==(const Step &) const = default;
    };

    static constexpr int kUpGlyph = 0xE7BA;
    static constexpr double kUpGlyphSize = 15;
    static constexpr double kClassColumnWidth = 29;
    static constexpr double kPictureSide = 20;
    static constexpr double kNameWidth = 300;
    // From the end of the load after going up to the left class being made current: the grid has
    // laid out its new rows by then.
    static constexpr int kSelectDelayMs = 200;
    static inline const QString kClsField = QStringLiteral("cls");
    static inline const QString kNameField = QStringLiteral("name");
    static inline const QString kClassPicture = QStringLiteral("assets/images/cls.png");
    static inline const QString kPhotoStyle = QStringLiteral("?imageMogr2/crop/50x50/gravity/center");

    // form: whose widgets the button and the delayed selection live with; reload: reloads the
    // grid from page 1 at the level listed now.
    ReportClassDrill(QWidget *form, FormGridController &grid, std::function<void()> reload);

    qint64 parId() const { return m_parId; }
    const QList<Step> &path() const { return m_path; }

    // Whether the row is a class row ("cls" true), not a goods filed under the level.
    static bool isClassRow(const DataRow &row);

    // A double tap: a class row goes down into it and answers true; a goods row is the form's.
    bool openRow(const DataRowPtr &row);
    // Lists the class's level; parentId is the level it is listed in.
    void goDown(qint64 classId, qint64 parentId);
    // Lists the level before the last one entered; nothing at the top.
    void goUp();

    // The "cls" and "name" columns, the same in both reports. The objectName of the up button is
    // prefix + "Up".
    std::vector<DataColumnPtr> leadColumns(const QString &prefix);

    // Hooks the grid: after each reload from page 1 (its own afterRefresh kept), and Escape.
    void setUpGrid(FormGrid::Params &p);

private:
    enum class Pending
    {
        none,
        focus,  // after going down
        select, // after going up: the class left
    };
    void afterReload();
    void selectLeftClass(qint64 classId);

    QPointer<QWidget> m_form;
    FormGridController &m_grid;
    std::function<void()> m_reload;
    qint64 m_parId = 0;
    QList<Step> m_path;
    Pending m_pending = Pending::none;
    qint64 m_leftClass = 0;
    // Counts the walks: a delayed selection of an earlier walk does nothing.
    int m_walk = 0;
    LifeGuard m_life;
};

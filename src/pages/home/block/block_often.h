#pragma once

#include "entity/base/module_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>

class QGridLayout;
namespace BlockParts {
class BlockCard;
}

// The user's often-used modules as tiles, four to a row, with the way to choose them. It follows
// "refreshOftenModule" (a module joined or left the often-used ones elsewhere) from its first
// load until it goes.
class BlockOften : public HomeBlockState
{
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kColumnGap = 10;

    explicit BlockOften(QWidget *parent = nullptr);
    ~BlockOften() override;

    QCoro::Task<void> loadData() override;

    // The modules shown, by their often-used order.
    const QList<ModuleData> &modules() const { return m_modules; }
    // Opens the chooser with the modules shown; a saved choice reloads the block.
    QCoro::Task<void> customise();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> reloadModules();
    void rebuildTiles();
    void fitTiles();

    QList<ModuleData> m_modules;
    QWidget *m_tiles = nullptr;
    QGridLayout *m_grid = nullptr;
};

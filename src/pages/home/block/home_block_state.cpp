#include "pages/home/block/home_block_state.h"

namespace {
quint64 nextKeyId = 1;
}

HomeBlockKey::HomeBlockKey() : m_id(nextKeyId++) {}

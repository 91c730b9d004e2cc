#pragma once
// A built-in entry: the root, a branch, a hot recommendation, an offline game.

#include "lobby/logon/TreeBase.h"

class CTreeInside : public CTreeBase {
public:
    explicit CTreeInside(const tagInsideItem& item) : CTreeBase(TREE_NODE_INSIDE), m_InsideItem(item) {}
    tagInsideItem m_InsideItem;
};

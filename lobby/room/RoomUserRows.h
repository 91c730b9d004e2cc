#pragma once
// The row order of a user list apart from its window: one entry per row holding the row's user and
// his sort weight, in a balanced tree over row order whose nodes know their subtree's size and least
// weight, plus a map from user to entry. Finding a user's row, inserting and deleting at a row,
// changing a weight and finding the first row weighing at most w all cost O(log n), however many
// users the room holds. Placeholder rows share one record and are entered without the map.

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

class CUserItem;

class CRoomUserRows {
public:
    CRoomUserRows();
    ~CRoomUserRows();
    CRoomUserRows(const CRoomUserRows&) = delete;
    CRoomUserRows& operator=(const CRoomUserRows&) = delete;

    int Count() const;
    // The user's row, -1 when he has none (placeholder records have none either).
    int RowOf(const CUserItem* user) const;
    CUserItem* UserAt(int row) const;
    int WeightAt(int row) const;
    // Inserts before `row` (clamped to 0..Count()); a mapped user must not have a row yet.
    void Insert(int row, CUserItem* user, int weight, bool mapped = true);
    void Erase(int row);
    void SetWeight(int row, int weight);
    // The first row at or after `from` whose weight is at most `weight`; Count() when none.
    int FirstAtMost(int weight, int from = 0) const;
    // The rows in order, then a replacement of the whole order (after a sort).
    std::vector<CUserItem*> Users() const;
    void Assign(const std::vector<std::pair<CUserItem*, int>>& rows, const CUserItem* placeholder);
    void Clear();

private:
    struct Node;
    static int SizeOf(const Node* node);
    static int LeastOf(const Node* node);
    static void Pull(Node* node);
    static Node* Merge(Node* left, Node* right);
    // Splits into the first `count` rows and the rest.
    static void Split(Node* node, int count, Node*& left, Node*& right);
    static void Free(Node* node);
    Node* At(int row) const;
    static int RankOf(const Node* node);
    static int FirstAtMost(const Node* node, int offset, int weight, int from);
    void SetRoot(Node* root);

    Node* m_pRoot = nullptr;
    std::unordered_map<const CUserItem*, Node*> m_Rows;
    std::minstd_rand m_Random;
};

/*
 * Keeps the rows in a treap in which a node's row is not stored but follows from the subtree
 * sizes, so an insertion renumbers nothing. Insert and Erase cut the tree with Split and join the
 * pieces with Merge, and Pull repairs each node they touch. Lookups by row descend from the root,
 * while lookups by user start at the mapped node and climb the parent links. The tree owns its
 * nodes but not the users they point to.
 */
#include "lobby/room/RoomUserRows.h"

#include <algorithm>
#include <climits>

// Insert fills this by position, so the order of the first five members matters. `least` covers
// the node itself and both subtrees; `parent` is null only at the root of a finished tree.
struct CRoomUserRows::Node {
    CUserItem* user;
    int weight;
    std::uint32_t priority;
    int size = 1;
    int least;
    Node* left = nullptr;
    Node* right = nullptr;
    Node* parent = nullptr;
};

// The seed is fixed, so equal sequences of calls build equal trees. Priorities shape the tree and
// never affect the row order.
CRoomUserRows::CRoomUserRows() : m_Random(0x5eed) {}

CRoomUserRows::~CRoomUserRows() {
    Free(m_pRoot);
}

int CRoomUserRows::SizeOf(const Node* node) {
    return node == nullptr ? 0 : node->size;
}

// INT_MAX is neutral in a minimum, so a missing child does not change `least`.
int CRoomUserRows::LeastOf(const Node* node) {
    return node == nullptr ? INT_MAX : node->least;
}

// Must run after a child changes, with the children already correct. It sets the children's parent
// links but not the node's own, which is left to the Pull above it or to SetRoot.
void CRoomUserRows::Pull(Node* node) {
    node->size = 1 + SizeOf(node->left) + SizeOf(node->right);
    node->least = std::min({node->weight, LeastOf(node->left), LeastOf(node->right)});
    if (node->left != nullptr) {
        node->left->parent = node;
    }
    if (node->right != nullptr) {
        node->right->parent = node;
    }
}

// Every row of `left` comes before every row of `right`. The higher priority becomes the root,
// which keeps the expected depth logarithmic.
CRoomUserRows::Node* CRoomUserRows::Merge(Node* left, Node* right) {
    if (left == nullptr || right == nullptr) {
        return left != nullptr ? left : right;
    }
    if (left->priority > right->priority) {
        left->right = Merge(left->right, right);
        Pull(left);
        return left;
    }
    right->left = Merge(left, right->left);
    Pull(right);
    return right;
}

void CRoomUserRows::Split(Node* node, int count, Node*& left, Node*& right) {
    if (node == nullptr) {
        left = right = nullptr;
        return;
    }
    // The node may end as the root of a piece; if it becomes a child again, a Pull higher up
    // restores the link.
    node->parent = nullptr;
    if (SizeOf(node->left) < count) {
        // With 2 rows on the left and a count of 4, those and the node make 3, so 1 more is taken
        // from the right subtree. The child is passed by value as input, so writing the result
        // into the same field does no harm.
        Split(node->right, count - SizeOf(node->left) - 1, node->right, right);
        left = node;
    } else {
        Split(node->left, count, left, node->left);
        right = node;
    }
    Pull(node);
}

void CRoomUserRows::Free(Node* node) {
    if (node != nullptr) {
        Free(node->left);
        Free(node->right);
        delete node;
    }
}

void CRoomUserRows::SetRoot(Node* root) {
    m_pRoot = root;
    if (root != nullptr) {
        // RankOf climbs until the parent is null; a stale link here would add rows from outside
        // the tree.
        root->parent = nullptr;
    }
}

int CRoomUserRows::Count() const {
    return SizeOf(m_pRoot);
}

// Needs no range check: a negative row runs off the left edge and one past the end off the right,
// both giving null.
CRoomUserRows::Node* CRoomUserRows::At(int row) const {
    Node* node = m_pRoot;
    while (node != nullptr) {
        const int left = SizeOf(node->left);
        if (row < left) {
            node = node->left;
        } else if (row == left) {
            return node;
        } else {
            // Row 5 with 3 rows on the left becomes row 1 of the right subtree.
            row -= left + 1;
            node = node->right;
        }
    }
    return nullptr;
}

int CRoomUserRows::RankOf(const Node* node) {
    int rank = SizeOf(node->left);
    for (; node->parent != nullptr; node = node->parent) {
        // Only a step up from a right child adds rows: the parent and its left subtree come before
        // it.
        if (node->parent->right == node) {
            rank += SizeOf(node->parent->left) + 1;
        }
    }
    return rank;
}

int CRoomUserRows::RowOf(const CUserItem* user) const {
    const auto found = m_Rows.find(user);
    return found == m_Rows.end() ? -1 : RankOf(found->second);
}

CUserItem* CRoomUserRows::UserAt(int row) const {
    const Node* node = At(row);
    return node == nullptr ? nullptr : node->user;
}

int CRoomUserRows::WeightAt(int row) const {
    const Node* node = At(row);
    return node == nullptr ? 0 : node->weight;
}

void CRoomUserRows::Insert(int row, CUserItem* user, int weight, bool mapped) {
    auto* node = new Node{user, weight, static_cast<std::uint32_t>(m_Random()), 1, weight};
    if (mapped) {
        m_Rows[user] = node;
    }
    Node* left = nullptr;
    Node* right = nullptr;
    Split(m_pRoot, std::clamp(row, 0, Count()), left, right);
    SetRoot(Merge(Merge(left, node), right));
}

void CRoomUserRows::Erase(int row) {
    // Past this test `middle` holds exactly one node, which the code below dereferences.
    if (row < 0 || row >= Count()) {
        return;
    }
    Node* left = nullptr;
    Node* middle = nullptr;
    Node* right = nullptr;
    Split(m_pRoot, row, left, middle);
    Split(middle, 1, middle, right);
    const auto found = m_Rows.find(middle->user);
    // A placeholder row has no map entry of its own, so the entry is removed only when it points
    // at this very node.
    if (found != m_Rows.end() && found->second == middle) {
        m_Rows.erase(found);
    }
    delete middle;
    SetRoot(Merge(left, right));
}

void CRoomUserRows::SetWeight(int row, int weight) {
    Node* node = At(row);
    if (node == nullptr) {
        return;
    }
    node->weight = weight;
    // Sizes stay as they are, so only `least` is recomputed up to the root, which covers raised
    // and lowered weights alike.
    for (; node != nullptr; node = node->parent) {
        node->least = std::min({node->weight, LeastOf(node->left), LeastOf(node->right)});
    }
}

int CRoomUserRows::FirstAtMost(int weight, int from) const {
    const int found = FirstAtMost(m_pRoot, 0, weight, from);
    return found < 0 ? Count() : found;
}

// `offset` is the number of rows before this subtree. For weights 5, 3, 8, 2, a limit of 3 and
// `from` 2, row 1 lies too early and row 2 is too heavy, so the answer is 3.
int CRoomUserRows::FirstAtMost(const Node* node, int offset, int weight, int from) {
    // A subtree is skipped when it ends before `from` or holds nothing light enough, so the search
    // follows the path to `from` and then one descent: O(log n).
    if (node == nullptr || node->least > weight || offset + node->size <= from) {
        return -1;
    }
    const int here = offset + SizeOf(node->left);
    if (const int left = FirstAtMost(node->left, offset, weight, from); left >= 0) {
        return left;
    }
    if (here >= from && node->weight <= weight) {
        return here;
    }
    return FirstAtMost(node->right, here + 1, weight, from);
}

std::vector<CUserItem*> CRoomUserRows::Users() const {
    std::vector<CUserItem*> users;
    users.reserve(static_cast<std::size_t>(Count()));
    std::vector<const Node*> stack;
    // An in-order walk with its own stack, which yields the users in row order.
    for (const Node* node = m_pRoot; node != nullptr || !stack.empty();) {
        if (node != nullptr) {
            stack.push_back(node);
            node = node->left;
            continue;
        }
        node = stack.back();
        stack.pop_back();
        users.push_back(node->user);
        node = node->right;
    }
    return users;
}

void CRoomUserRows::Assign(const std::vector<std::pair<CUserItem*, int>>& rows,
                           const CUserItem* placeholder) {
    Clear();
    for (const auto& [user, weight] : rows) {
        // Appending at Count() keeps the given order; rows of the placeholder record stay out of
        // the map.
        Insert(Count(), user, weight, user != placeholder);
    }
}

void CRoomUserRows::Clear() {
    Free(m_pRoot);
    m_pRoot = nullptr;
    m_Rows.clear();
}

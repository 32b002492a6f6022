#include "plot/tree_layout.hpp"

#include <string>

#include "plot/canvas.hpp"

namespace plot {

const TreeNode& ChildNode(const TreeLayout& layout, int entry) {
  return entry < 0 ? layout.leaves[static_cast<std::size_t>(-entry - 1)]
                   : layout.merges[static_cast<std::size_t>(entry - 1)];
}

TreeLayout LayOutTree(const TreeInput& tree) {
  const std::size_t count = tree.names.size();
  if (tree.order.size() != count || tree.merges.size() + 1 != std::max<std::size_t>(count, 1) ||
      tree.heights.size() != tree.merges.size() || (!tree.clusters.empty() && tree.clusters.size() != count)) {
    throw PictureError("the tree does not match its " + std::to_string(count) + " stimuli");
  }
  TreeLayout layout;
  layout.leaves.resize(count);
  std::vector<bool> seen(count, false);
  for (std::size_t place = 0; place < count; ++place) {
    int stimulus = tree.order[place];
    if (stimulus < 1 || static_cast<std::size_t>(stimulus) > count || seen[stimulus - 1]) {
      throw PictureError("the leaf order does not name every stimulus once");
    }
    seen[stimulus - 1] = true;
    TreeNode& leaf = layout.leaves[stimulus - 1];
    leaf.position = static_cast<double>(place);
    leaf.cluster = tree.clusters.empty() ? 0 : tree.clusters[stimulus - 1];
  }
  std::vector<bool> used(count + tree.merges.size(), false);
  for (std::size_t merge = 0; merge < tree.merges.size(); ++merge) {
    for (int entry : tree.merges[merge]) {
      bool valid = entry < 0 ? static_cast<std::size_t>(-entry) <= count
                             : entry > 0 && static_cast<std::size_t>(entry) <= merge;
      std::size_t slot = entry < 0 ? static_cast<std::size_t>(-entry - 1) : count + static_cast<std::size_t>(entry - 1);
      if (!valid || used[slot]) throw PictureError("merge " + std::to_string(merge + 1) + " does not join two free nodes");
      used[slot] = true;
    }
    const TreeNode& first = ChildNode(layout, tree.merges[merge][0]);
    const TreeNode& second = ChildNode(layout, tree.merges[merge][1]);
    TreeNode node;
    node.position = (first.position + second.position) / 2;
    node.height = tree.heights[merge];
    node.cluster = first.cluster == second.cluster ? first.cluster : 0;
    layout.merges.push_back(node);
  }
  return layout;
}

}  // namespace plot

// Any bytes as an INI: the read must finish, and the model must stay inside its tables.
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brindle;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ServerModel model;
    ConfigTree tree;
    AddFixedNodes(tree);
    RecordingHost host;
    ParseINIText("fuzz.ini", bytes, model, tree, host);
    // A second read on the same state must show its file alone.
    ParseINIText("fuzz.ini", bytes, model, tree, host);
    if (tree.count() < FixedNodeCount ||
        model.VehicleCount != static_cast<int>(model.Vehicles.size()))
        std::abort();
    // Every parent stands before its child.
    for (const TreeNode& node : tree.nodes())
        if (node.parent < 0 || node.parent >= tree.positionOf(node.key))
            std::abort();
    return 0;
}

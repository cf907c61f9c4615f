// One run of the condition-tree check across processes, over a data folder:
//
//     condition_tree_run DATA_FOLDER set FLAGS   builds the tree in code, writes it and its five
//                                                flags as asset files under DATA_FOLDER/assets,
//                                                sets the flags from FLAGS ("01101") and saves them
//     condition_tree_run DATA_FOLDER check       reads the tree and the flags back from there
//
// Both print the tree in pre-order and whether each flag's node is satisfied:
//     "order: A B C D E satisfied: A1 B1 C1 D0 E0"
// The tree is A (any) -> [B (all) -> [C, D], E], made with a node that is removed again, so that
// what is stored is the renumbered tree. Exit code 0, 2 for a usage error, 1 when something could
// not be written or read.
#include "framework/conditions/ConditionTypes.h"
#include "framework/conditions/NestedCondition.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "testing/DataFolderRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace PRS = Tovik::Framework::PrimaryResourceSystem;
namespace PRE = Tovik::Framework::PrimaryResourceSystem::Extensions;

constexpr const char* kFlags = "ABCDE";

// References to data assets are written by their asset paths.
class AssetPathWriter : public Engine::WriteContext {
public:
    Engine::Json WriteReference(const Engine::Object* object) override {
        const auto* asset = dynamic_cast<const Engine::DataAsset*>(object);
        if (asset == nullptr) return nullptr;
        return {{"asset", asset->GetAssetPath()}};
    }
};

bool WriteAsset(const std::string& root, const Engine::DataAsset& asset) {
    AssetPathWriter writer;
    const Engine::Json file = {{"type", asset.GetType().fullName},
                               {"fields", Engine::WriteStructFields(asset.GetType(), &asset, writer)}};
    std::ofstream out(root + "/" + asset.GetAssetPath() + ".asset.json");
    out << file.dump(2);
    return static_cast<bool>(out);
}

bool WriteFlagFile(const std::string& root, char name, int n) {
    std::ofstream out(root + "/flags/" + name + ".asset.json");
    out << R"({"type": "Tovik.Framework.PrimaryResourceSystem.BoolResource", "fields": {"m_Key": {"m_ID": ")"
        << "3d5a7f10-8c2b-4e61-a9d4-6b0e2f1c000" << n << R"("}, "m_Value": {"m_InitialValue": false}}})";
    return static_cast<bool>(out);
}

int Report(Engine::AssetStore& store) {
    auto* lock = store.Load<PRE::NestedCondition>("Lock", true);
    if (lock == nullptr) return 1;
    std::string line = "order:";
    for (const PRE::ConditionResource& node : lock->m_ConditionTree)
        line += " " + (node.m_Condition ? node.m_Condition->GetName() : std::string("-"));
    line += " satisfied:";
    for (const char* name = kFlags; *name != '\0'; ++name) {
        auto* flag = store.Load<PRS::BoolResource>(std::string("flags/") + *name, true);
        if (flag == nullptr) return 1;
        line += std::string(" ") + *name + (lock->IsSatisfied(flag) ? "1" : "0");
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    PRE::RegisterConditionTypes();
    const std::string root = argc >= 2 ? std::string(argv[1]) + "/assets" : std::string();
    return Testing::RunOverDataFolder(argc, argv, [&](const char* flags) {
        Engine::World world;
        if (flags == nullptr) {
            Engine::AssetStore store(world, root);
            return Report(store);
        }
        if (std::string(flags).size() != 5) return 2;
        std::error_code ec;
        std::filesystem::create_directories(root + "/flags", ec);
        for (int i = 0; i < 5; ++i)
            if (!WriteFlagFile(root, kFlags[i], i)) return 1;
        {
            Engine::AssetStore store(world, root);
            auto flag = [&](int i) {
                return Engine::Ref<PRS::BoolResource>(store.Load<PRS::BoolResource>(std::string("flags/") + kFlags[i], true));
            };
            auto made = std::make_unique<PRE::NestedCondition>();
            made->SetName("Lock");
            auto& lock = static_cast<PRE::NestedCondition&>(world.Assets().Add(std::move(made), "Lock"));
            PRE::ConditionResourceTree& tree = lock.m_ConditionTree;
            tree.Add({flag(0), true});
            tree.Add({flag(1), false});
            tree.Add({{}, false}, 1);  // removed below: its children go to B
            tree.Add({flag(2), false}, 2);
            tree.Add({flag(3), false}, 2);
            tree.Add({flag(4), false});
            tree.RemoveAt(2);
            if (!WriteAsset(root, lock)) return 1;
            for (int i = 0; i < 5; ++i) {
                PRS::BoolResource* resource = flag(i).Get();
                if (resource == nullptr) return 1;
                resource->SetValue(flags[i] == '1');
                resource->Save();
            }
        }
        Engine::World reading;
        Engine::AssetStore store(reading, root);
        return Report(store);
    });
}

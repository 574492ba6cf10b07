// The scatter demo played by the built program: started with --scene, a scripted left click at
// the screen's centre breaks the crate there into pieces that come loose and fall.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/program_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::JsonLines;
using testing_support::RunProgram;
using testing_support::Slurp;

// Starts the built program directly in the ScatterDemo scene and checks the result from two sides:
// the trace tells what happened and in which order, and the JSON scene dump on stdout tells what
// exists at the end. Collect flattens the dumped object tree into a map by name, which the tests
// then query for whole objects and debris. The fixture gives each test a temporary folder for its
// data, script and trace files.
const fs::path kSource = VORRIN_SOURCE_DIR;

// Every object of one open scene, by name.
void Collect(const nlohmann::json& objects, std::map<std::string, nlohmann::json>& out) {
  for (const auto& o : objects) {
    // A later object with the same name replaces the earlier one, so the map counts distinct
    // names, not objects, and count() can give just 0 or 1.
    out[o["name"].get<std::string>()] = o;
    Collect(o["children"], out);
  }
}

class ScatterDemoRun : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(work / "data"); }
  testing_support::TestFolder folder_{"vorrin-scatter"};
  // Initialised from folder_, which therefore has to be declared first.
  fs::path work = folder_.Path();
};

TEST_F(ScatterDemoRun, AClickAtTheCentreBreaksTheCrateIntoLoosePieces) {
  auto run =
      RunProgram("--headless --scene ScatterDemo --dump-scenes --data-dir '" + (work / "data").string() +
                 "' --script '" + (kSource / "tests/scenarios/scripts/scatter_demo.script").string() +
                 "' --trace '" + (work / "trace.jsonl").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The click went in as a left mouse press at the centre and the demo broke what it hit.
  bool clicked = false, scattered = false;
  // The order of the records matters here: scattered takes the value of clicked, so a scatter
  // logged before the click leaves it false. Testing "kind" first also keeps "command" and "text"
  // from being looked up in records of other kinds.
  for (const auto& r : JsonLines(Slurp(work / "trace.jsonl"))) {
    if (r["kind"] == "script" && r["command"] == "mouse 360 640")
      clicked = r["at"] == nlohmann::json({360.0, 640.0});
    if (r["kind"] == "log" && r["text"] == "Scatter 'Crate': target area 0.8") scattered = clicked;
  }
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(scattered);

  // Stdout must hold the JSON dump and nothing else, since parse throws on stray text.
  auto dump = nlohmann::json::parse(run.out);
  std::map<std::string, nlohmann::json> demo;
  for (const auto& scene : dump["scenes"])
    if (scene["name"] == "ScatterDemo") Collect(scene["objects"], demo);
  ASSERT_FALSE(demo.empty()) << "the demo scene is open";
  EXPECT_EQ(demo.count("Crate"), 0u);
  for (const char* whole : {"Statue", "Column", "CrystalOrb", "UnbreakableBlock", "Ground"})
    EXPECT_EQ(demo.count(whole), 1u) << whole;
  int debris = 0;
  for (const auto& [name, o] : demo) {
    // A prefix test: rfind with position 0 can match at index 0 alone, so "KrellDebris_7" gives 0
    // and a name holding the text further in gives npos.
    if (name.rfind("KrellDebris_", 0) != 0) continue;
    ++debris;
    const auto& c = o["components"];
    EXPECT_NE(std::find(c.begin(), c.end(), "engine.RigidBody"), c.end()) << name;
  }
  EXPECT_GT(debris, 20) << "the pieces within reach of the click came loose";
}

TEST_F(ScatterDemoRun, ZBuildsTheDemoAfresh) {
  {
    // The inner block closes the stream, so the script is completely on disk before the program
    // opens it.
    std::ofstream script(work / "reload.script");
    script << "wait-until-object DemoScatter\nmouse 360 640\nwait 1\nkey z\nwait 1\nquit\n";
  }
  auto run = RunProgram("--headless --scene ScatterDemo --dump-scenes --data-dir '" +
                        (work / "data").string() + "' --script '" + (work / "reload.script").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto dump = nlohmann::json::parse(run.out);
  int demos = 0;
  for (const auto& scene : dump["scenes"]) {
    if (scene["name"] != "ScatterDemo") continue;
    ++demos;
    EXPECT_TRUE(scene["active"].get<bool>());
    std::map<std::string, nlohmann::json> demo;
    Collect(scene["objects"], demo);
    EXPECT_EQ(demo.count("Crate"), 1u) << "whole again";
    // Catches pieces left over from the click made before the z key, whatever follows "Krell" in
    // their names.
    for (const auto& [name, o] : demo) EXPECT_NE(name.rfind("Krell", 0), 0u) << name;
  }
  // Exactly one: two would mean the rebuilt scene was added beside the old one, and none would
  // mean the checks in the loop never ran.
  EXPECT_EQ(demos, 1);
}

TEST_F(ScatterDemoRun, AnUnknownSceneIsACommandLineErrorThatListsTheScenes) {
  auto run = RunProgram("--headless --scene Nowhere --data-dir '" + (work / "data").string() + "'");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("vorrin-dash: --scene: no scene named 'Nowhere' (known: Boot, "), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("ScatterDemo"), std::string::npos) << run.err;
}

}  // namespace

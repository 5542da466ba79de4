// The sets editor's controls against a real folder: status lines, the selection, and nothing lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "src/shows/editor.h"
#include "src/shows/samples.h"
#include "src/shows/set_files.h"
#include "tests/support/temp_dir.h"

namespace zeppik::shows {
namespace {

namespace fs = std::filesystem;

// Works on a Sets folder inside a temporary directory. Nothing here creates that folder, so the
// first save has to. tmp is declared first because folder is built from its path.
struct Editor : ::testing::Test {
  zeppik::testing::TempDir tmp;
  std::string folder = (tmp.path() / "Sets").string();
  SetsEditorState e;
  // Handles one round of controls. Those a test does not name keep their defaults, while the
  // editor state in e carries over from one press to the next.
  EditorRequests press(EditorControls c) { return handle_editor_controls(e, folder, c); }
};

// With no set selected, the file name comes from the show line: "My Show" becomes my-show.set.
// Once a set is selected, Save writes to that file whatever the show line says.
TEST_F(Editor, NewSetChecksAndSaveCreatesTheFileAndSelectsIt) {
  EXPECT_TRUE(editor_check_line("").blank);
  EXPECT_EQ(editor_check_line("  \n").text, "Press New set to start from an example.");
  press({.new_set = true});
  EXPECT_EQ(e.editor_text, kNewSetText);
  const CheckLine c = editor_check_line(e.editor_text);
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.text, "\xE2\x9C\x93 \"My Show\": 5 steps, up to about 40 seconds");
  press({.save = true});
  EXPECT_EQ(e.set_status, "Saved as my-show.set");
  EXPECT_TRUE(e.set_status_ok);
  EXPECT_EQ(e.current_set, "my-show.set");
  EXPECT_EQ(e.set_names, std::vector<std::string>{"my-show.set"});
  // A changed show line still saves to the selected file.
  e.editor_text = "show Other Name\nsay hi\n";
  press({.save = true});
  EXPECT_EQ(e.current_set, "my-show.set");
  EXPECT_EQ(e.set_names.size(), 1u);
}

TEST_F(Editor, ABrokenLineIsNamedAndMarkedAndPlayRefuses) {
  const std::string text = "show X\nsay fine\nwlak left\n";
  const CheckLine c = editor_check_line(text);
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.text.rfind("line 3:", 0), 0u) << c.text;
  EXPECT_EQ(c.failing_line, 3);
  e.editor_text = text;
  const EditorRequests r = press({.play = true});
  EXPECT_FALSE(r.play);
  EXPECT_FALSE(e.set_status_ok);
  e.editor_text = "show Fine\nsay ok\n";
  EXPECT_EQ(press({.play = true}).play->name, "Fine");
}

TEST_F(Editor, RenameKeepsUnsavedEditsDuplicateAndDeleteReport) {
  press({.new_set = true});
  press({.save = true});
  e.editor_text += "wave 1\n";  // not saved yet
  const std::string edited = e.editor_text;
  // The new file name is made from this text, in lower case with a hyphen for the space. The box
  // is emptied once the rename succeeds.
  e.rename_text = "Gala Copy";
  press({.rename = true});
  EXPECT_EQ(e.set_status, "Renamed to gala-copy.set");
  EXPECT_EQ(e.current_set, "gala-copy.set");
  EXPECT_EQ(e.editor_text, edited);
  EXPECT_TRUE(e.rename_text.empty());
  press({.duplicate = true});
  ASSERT_TRUE(e.set_status_ok) << *e.set_status;
  EXPECT_EQ(e.set_status->rfind("Copied to ", 0), 0u);
  EXPECT_EQ(e.set_names.size(), 2u);
  // Duplicating selects the copy, so the delete below removes the copy and leaves the renamed set.
  // The name is taken now because deleting clears the selection.
  const std::string copy = *e.current_set;
  press({.remove = true});
  EXPECT_EQ(e.set_status, "Deleted " + copy);
  EXPECT_FALSE(e.current_set);
  EXPECT_FALSE(fs::exists(fs::path(folder) / copy));
  EXPECT_EQ(e.set_names.size(), 1u);
}

// A delete asks nothing, so nothing may be lost by it: the set's text stays in the box, and a Save writes it
// back under its name.
TEST_F(Editor, ADeletedSetsTextStaysInTheBoxAndASaveBringsItBack) {
  press({.new_set = true});
  press({.save = true});
  // Copied out first, since a delete clears current_set.
  const std::string name = *e.current_set;
  const std::string text = e.editor_text;
  press({.remove = true});
  ASSERT_FALSE(fs::exists(fs::path(folder) / name));
  EXPECT_EQ(e.editor_text, text);
  press({.save = true});
  EXPECT_EQ(e.set_status, "Saved as " + name);
  std::ifstream back(fs::path(folder) / name);
  // Stream buffer iterators skip no whitespace, so line ends are compared too.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), text);
}

TEST_F(Editor, ADeleteThatFailsKeepsTheSelection) {
  // No such file exists in the folder, so the delete has to fail; the selection is cleared only by
  // one that succeeds.
  e.current_set = "missing.set";
  press({.remove = true});
  EXPECT_FALSE(e.set_status_ok);
  EXPECT_EQ(e.current_set, "missing.set");
}

TEST_F(Editor, ImportCopyAndScenes) {
  const fs::path f = tmp.path() / "shared.set";
  struct Case {
    std::string text;
    std::string status;
  };
  // The status counts the say lines and picks the word to match: three give "3 lines", one gives
  // "1 line".
  const Case cases[] = {
      {"show Three\nsay a\nsay b\nsay c\n",
       "Imported \"Three\". It will say 3 lines: read it through, then Play or Save."},
      {"show One\nsay a\n", "Imported \"One\". It will say 1 line: read it through, then Play or Save."},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the import reads it. Each case overwrites the file of the last.
    std::ofstream(f, std::ios::binary) << c.text;
    // Selected beforehand to show that an import clears it. If it stayed, the next Save would
    // write the imported text over x.set.
    e.current_set = "x.set";
    press({.dropped_file = f.string()});
    EXPECT_EQ(e.set_status, c.status);
    EXPECT_FALSE(e.current_set);
    EXPECT_FALSE(fs::exists(fs::path(folder) / "three.set")) << "an import is not copied into the folder";
  }
  press({.dropped_file = (tmp.path() / "nothing.set").string()});
  EXPECT_EQ(e.set_status->rfind("Could not import: ", 0), 0u);
  EXPECT_EQ(e.editor_text, "show One\nsay a\n") << "a failed import loses nothing";
  // Two controls in one press are both carried out. The clipboard text and the folder request are
  // returned for the caller to act on.
  const EditorRequests r = press({.copy_to_share = true, .open_folder = true});
  EXPECT_EQ(r.clipboard, e.editor_text);
  EXPECT_TRUE(r.open_folder);
  EXPECT_EQ(e.set_status, "Copied: paste it to a friend.");
  const auto& scenes = sample_scenes();
  // Picking a scene replaces the whole text and leaves no file selected, so a Save cannot
  // overwrite a set chosen earlier.
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    press({.picked_scene = i});
    EXPECT_EQ(e.editor_text, scenes[i].text);
    EXPECT_FALSE(e.current_set);
  }
}

}  // namespace
}  // namespace zeppik::shows

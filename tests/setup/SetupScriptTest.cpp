#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RunGame.h"

namespace fs = std::filesystem;

namespace {

// A machine of the test's making for scripts/setup.sh: the commands it asks
// about the system are small scripts that answer as told and write down how
// they were called; what else it runs comes from the real system. There is
// sudo only when asked for, whatever the real machine has.
class FakeSystem {
  public:
    FakeSystem(int uid, bool sudo, const std::string& installed) {
        fs::create_directories(bin());
        for (const char* tool : {"bash", "dirname", "grep", "env"}) {
            fs::create_symlink(Which(tool), bin() / tool);
        }
        Tool("id", "[ \"$1\" = -u ] && echo " + std::to_string(uid));
        // dpkg-query -W -f=FORMAT PACKAGE
        Tool("dpkg-query",
             "case \" " + installed + " \" in *\" $3 \"*) echo 'install ok installed';; *) exit 1;; esac");
        Tool("apt-get", "echo \"apt-get $*\" >> " + Calls());
        Tool("cmake", "echo \"cmake $*\" >> " + Calls());
        Tool("nproc", "echo 2");
        if (sudo) Tool("sudo", "echo \"sudo $1\" >> " + Calls() + "; exec \"$@\"");
    }

    GameRun Setup(const std::string& args) const {
        return RunCommand("env -i PATH=" + bin().string() + " bash " + BL_SOURCE_DIR + "/scripts/setup.sh " +
                          args);
    }
    // The calls written down, one a line.
    std::vector<std::string> Called() const {
        std::ifstream in(Calls());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

  private:
    static fs::path Which(const char* tool) {
        for (const char* dir : {"/usr/bin", "/bin"}) {
            if (fs::exists(fs::path(dir) / tool)) return fs::path(dir) / tool;
        }
        return tool;
    }
    fs::path bin() const { return dir_.path / "bin"; }
    std::string Calls() const { return (dir_.path / "calls.log").string(); }
    void Tool(const std::string& name, const std::string& body) const {
        const fs::path path = bin() / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    TempDir dir_;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Root installs what is missing itself and a user through sudo; a user
// without sudo gets the exact line to run as root and exit code 1, and
// nothing is installed or built.
TEST(SetupScript, InstallsAsRootThroughSudoOrSaysTheLineToRunAsRoot) {
    const std::string installed = "build-essential cmake ninja-build pkg-config libsdl2-dev";
    const std::string missing = "libsdl2-image-dev libsdl2-ttf-dev";
    {
        SCOPED_TRACE("root");
        const FakeSystem system(0, false, installed);
        const GameRun run = system.Setup("build/x -DA=1");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto calls = system.Called();
        ASSERT_EQ(calls.size(), 4u) << run.output;
        EXPECT_EQ(calls[0], "apt-get -o DPkg::Lock::Timeout=600 update -qq");
        EXPECT_TRUE(calls[1].starts_with("apt-get -o DPkg::Lock::Timeout=600 install -y -qq " + missing))
            << calls[1];
        EXPECT_FALSE(Has(calls[1], " cmake ")) << "what is installed is not asked for";
        EXPECT_EQ(calls[2], "cmake -S . -B build/x -G Ninja -DA=1");
        EXPECT_EQ(calls[3], "cmake --build build/x --parallel 2");
    }
    {
        SCOPED_TRACE("a user with sudo");
        const FakeSystem system(1000, true, installed);
        const GameRun run = system.Setup("build/x");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto calls = system.Called();
        ASSERT_GE(calls.size(), 4u) << run.output;
        EXPECT_EQ(calls[0], "sudo apt-get");
        EXPECT_EQ(calls[2], "sudo env");
        EXPECT_TRUE(calls[3].starts_with("apt-get -o DPkg::Lock::Timeout=600 install -y -qq " + missing));
    }
    {
        SCOPED_TRACE("a user without sudo");
        const FakeSystem system(1000, false, installed);
        const GameRun run = system.Setup("build/x");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(system.Called().empty()) << "nothing installed, nothing built";
        EXPECT_TRUE(Has(run.output, "\n  apt-get update && apt-get install -y " + missing)) << run.output;
        EXPECT_FALSE(Has(run.output, "sudo:")) << run.output;
    }
}

// The packages of the line a user without root is told to run.
static std::set<std::string> ToRunAsRoot(const std::string& output) {
    const std::string mark = "apt-get install -y ";
    const size_t at = output.find(mark);
    std::set<std::string> packages;
    if (at == std::string::npos) return packages;
    std::istringstream words(output.substr(at + mark.size(), output.find('\n', at) - at - mark.size()));
    for (std::string word; words >> word;) packages.insert(word);
    return packages;
}

// Playing needs none of the tests' tools; the tests add them.
TEST(SetupScript, PlayingInstallsOnlyWhatPlayingNeeds) {
    const FakeSystem system(1000, false, "");
    const auto play = ToRunAsRoot(system.Setup("build/release").output);
    const auto test = ToRunAsRoot(system.Setup("--with test build/test").output);
    EXPECT_TRUE(play.contains("libsdl2-dev"));
    EXPECT_TRUE(test.contains("libsdl2-dev"));
    for (const char* p : {"googletest", "libgtest-dev", "libgmock-dev", "libbenchmark-dev", "clang",
                          "libclang-rt-14-dev", "xvfb"}) {
        EXPECT_FALSE(play.contains(p)) << p;
        EXPECT_TRUE(test.contains(p)) << p;
    }
    const GameRun unknown = system.Setup("--with nothing-such build/x");
    EXPECT_EQ(unknown.exitCode, 2) << unknown.output;
}

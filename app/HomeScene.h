#pragma once
// Assembles the home scene, where the whole game is played, from the content
// files and the art: the controller, the board, the firing line, the wall, the
// counters, the bottom bar and every panel, placed on the portrait canvas.
#include <string>

#include "platform/Scene.h"
#include "platform/StepList.h"

class HomeController;

class HomeScene {
  public:
    // Throws platform::ContentFile::Error when a content file is wrong; the
    // message names the file and the field.
    static HomeController* Build(platform::Scene& scene, const std::string& assetsDir);
    // The same in pieces of a few milliseconds each, in the order Build
    // takes them; the scene is whole once every piece has run. The first
    // pieces make what the shell's sound needs.
    static platform::StepList Steps(platform::Scene& scene, const std::string& assetsDir);

  private:
    static void BuildBackground(platform::Scene& scene, HomeController& home);
    static void BuildHud(platform::Scene& scene, HomeController& home);
    static void BuildWall(platform::Scene& scene, HomeController& home, const std::string& contentDir);
    static void BuildFiringLine(platform::Scene& scene, HomeController& home);
    static void BuildBoard(platform::Scene& scene, HomeController& home);
    static void BuildBottomBar(platform::Scene& scene, HomeController& home);
    static void BuildMergeAll(platform::Scene& scene, HomeController& home);
    static void BuildPanels(platform::Scene& scene, HomeController& home, const std::string& contentDir);
    static void BuildSessionPanels(platform::Scene& scene, HomeController& home);
    static void BuildOptions(platform::Scene& scene, HomeController& home, const std::string& contentDir);
    static void BuildHelicopter(platform::Scene& scene, HomeController& home);
    static void BuildRewardedVideos(platform::Scene& scene, HomeController& home,
                                    const std::string& contentDir);
    static void BuildGuide(platform::Scene& scene, HomeController& home);
    static void BuildShell(platform::Scene& scene, HomeController& home);
};

// How long a listener listens: the plain lines (--lines) of a scripted game
// spoken by espeak-ng, screen by screen, at 175 and 350 words a minute and
// with punctuation spoken. Each screen's lines are what the program wrote
// for its keys (the game run with the script up to them, less what it wrote
// before). A field's typed characters are heard as the screen reader's echo
// of each key, one by one, and the question before them once.
//
//   zifferon_listening_bench [TRANSCRIPT...]
// also measures the given transcripts whole, a line an utterance.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty/plain_run.h"
#include "scratch_state.h"

namespace {

struct Step {
  const char* screen;
  const char* keys;
  bool inRound;  // part of the round with the computer
};

// The golden transcript's keys, and the screen that they lead to.
const Step Steps[] = {
    {"title", "", false},
    {"menu", " ", false},
    {"instructions", "\x1b[B\r", false},
    {"menu again", "x", false},
    {"set-up", "\r51Anx\x7fn\ry", true},
    {"the player's turn", "n12\r123\r159\r195\r", true},
    {"the computer's turn, round end", " ", true},
    {"scoreboard", "qn", false},
    {"menu again", " ", false},
    {"quit", "\x1b[A\ry", false},
};

struct Voice {
  const char* name;
  int wordsPerMinute;
  bool punctuation;
};
const Voice Voices[] = {{"175 wpm", 175, false}, {"350 wpm", 350, false}, {"175 wpm, punctuation said", 175, true}};

// espeak-ng's seconds for one utterance: its WAV at 22050 Hz, 16 bits.
double SpokenSeconds(const std::string& text, const Voice& voice) {
  if (text.find_first_not_of(' ') == std::string::npos) return 0;
  const std::string path = "/tmp/zifferon_listening_utterance.txt";
  {
    std::ofstream file(path, std::ios::binary);
    file << text;
  }
  const std::string command = "espeak-ng -s " + std::to_string(voice.wordsPerMinute) +
                              (voice.punctuation ? " --punct" : "") + " --stdout -f " + path + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 0;
  std::size_t bytes = 0;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes += got;
  pclose(pipe);
  return bytes > 44 ? static_cast<double>(bytes - 44) / 2.0 / 22050.0 : 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A line that is a field's question and the characters typed after it: the
// question, and each character alone.
std::vector<std::string> Utterances(const std::string& line) {
  const std::size_t colon = line.rfind(": ");
  if (colon != std::string::npos) {
    const std::string typed = line.substr(colon + 2);
    const bool field = !typed.empty() && typed.size() <= 8 && typed.find(", ") == std::string::npos &&
                       typed.back() != '.';
    if (field) {
      std::vector<std::string> said{line.substr(0, colon + 1)};
      for (const char c : typed) said.emplace_back(1, c);
      return said;
    }
  }
  return {line};
}

double Seconds(const std::vector<std::string>& lines, const Voice& voice, bool echoes) {
  double seconds = 0;
  for (const std::string& line : lines) {
    for (const std::string& said : echoes ? Utterances(line) : std::vector<std::string>{line}) {
      seconds += SpokenSeconds(said, voice);
    }
  }
  return seconds;
}

std::string Transcript(const std::string& script, const char* lines) {
  return PtyTest::RunWithScript(ZIFFERON_BINARY, {lines, "--mute", "--fast"},
                                {"ZIFFERON_TEST_TIME=1991-06-15 14:30:07"}, script)
      .standardOutput;
}

}  // namespace

int main(int argc, char** argv) {
  const Bench::ScratchStateHome stateHome;
  if (std::system("espeak-ng --version >/dev/null 2>&1") != 0) {
    std::printf("listening time: espeak-ng is not installed (scripts/install-deps bench)\n");
    return 0;
  }
  for (const char* lines : {"--lines", "--lines=verbose"}) {
  std::printf("Listening time of the golden game through %s (espeak-ng), seconds:\n", lines);
  std::printf("  %-34s %8s %8s %8s\n", "screen", "175", "350", "punct.");
  std::string script;
  std::string before;
  double round[3] = {0, 0, 0};
  double all[3] = {0, 0, 0};

  for (const Step& step : Steps) {
    script += step.keys;
    // A run ends the question's line that the next run goes on writing on.
    std::string after = Transcript(script, lines);
    if (!after.empty() && after.back() == '\n') after.pop_back();
    const std::string said = after.compare(0, before.size(), before) == 0 ? after.substr(before.size()) : after;
    before = after;
    std::printf("  %-34s", step.screen);
    for (int v = 0; v < 3; ++v) {
      const double seconds = Seconds(Lines(said), Voices[v], true);
      std::printf(" %8.1f", seconds);
      all[v] += seconds;
      if (step.inRound) round[v] += seconds;
    }
    std::printf("\n");
  }
  std::printf("  %-34s %8.1f %8.1f %8.1f\n", "one round with the computer", round[0], round[1], round[2]);
  std::printf("  %-34s %8.1f %8.1f %8.1f\n", "the whole game", all[0], all[1], all[2]);
  }
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::printf("  %s, a line an utterance:", argv[i]);
    for (const Voice& voice : Voices) std::printf(" %.1f", Seconds(Lines(text.str()), voice, false));
    std::printf("\n");
  }
  return 0;
}

// The game's reading of its own screens (app/spoken_screens.h) handed to
// the hosts' speech (hosts/speech/reading.h), so that what the screens
// mean is said by the game that draws them: for the entry points, which
// alone join the game and the hosts.
#pragma once

#include <utility>

#include "app/spoken_screens.h"
#include "hosts/speech/reading.h"

inline void HandOverScreenReading() {
  Hosts::Speech::SetScreenReader([](const Pc::TextScreen& screen, Hosts::Speech::Wording wording) {
    Zifferon::SpokenScreen spoken = Zifferon::ReadScreenAloud(screen, wording == Hosts::Speech::Wording::Verbose);
    Hosts::Speech::Reading reading;
    for (Zifferon::SpokenFact& fact : spoken.facts) {
      reading.facts.push_back(Hosts::Speech::Fact{std::move(fact.key), std::move(fact.text), fact.early, std::move(fact.news)});
    }
    reading.question = std::move(spoken.question);
    reading.questionKey = std::move(spoken.questionKey);
    reading.field = spoken.field;
    reading.fieldRow = spoken.fieldRow;
    reading.fieldColumn = spoken.fieldColumn;
    reading.fieldWidth = spoken.fieldWidth;
    reading.fieldName = std::move(spoken.fieldName);
    reading.fieldTakesAnyText = spoken.fieldTakesAnyText;
    reading.refusal = std::move(spoken.refusal);
    reading.help = std::move(spoken.help);
    reading.ownGuesses = std::move(spoken.ownGuesses);
    return reading;
  });
}

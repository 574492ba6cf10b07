#pragma once
// A component that decides how its object is broken: ScatterCommands::Add asks the first one it
// finds on the object (or an active child) instead of building the usual commands.
namespace KrellScatter {

class ScatterCommands;

class IScatterInstruction {
 public:
  virtual ~IScatterInstruction() = default;
  // Adds the commands this object contributes (none leaves it whole). May call
  // commands.Add(own object): the list does not ask this instruction again.
  virtual void PrepareScatter(ScatterCommands& commands) = 0;
};

}  // namespace KrellScatter

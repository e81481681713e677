#pragma once

#include <string>
#include <vector>

#include "VelmoraLib/Common/PipelineMessage.h"
#include "VelmoraLib/Common/PipelineObserver.h"

namespace Velmora {

// Base of every object that reports: keeps an ordered list of observers (not owned; the same
// observer may stand in it more than once) and hands each broadcast message to all of them.
// Subclasses override the destructor, classTag and isKindOf and keep the rest.
class Observable {
 public:
  using ObserverList = std::vector<PipelineObserver*>;

  Observable();
  virtual ~Observable();

  static bool matchesClassTag(const char* name);

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual void attachObserver(PipelineObserver* observer);
  // Removes the first entry equal to the observer; nothing when it is absent.
  virtual void detachObserver(PipelineObserver* observer);
  // A set message origin replaces the record's origin in place, even with no observers.
  virtual void broadcastMessage(PipelineMessage& message);
  virtual ObserverList observerList() const;
  virtual void setObserverList(const ObserverList& observers);
  virtual void setMessageOrigin(const std::string& origin);
  virtual std::string messageOrigin() const;

  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

 private:
  ObserverList m_Observers;
  std::string m_MessageOrigin;
};

}  // namespace Velmora

#include "VelmoraLib/Common/Observable.h"

#include <algorithm>
#include <cstring>

namespace Velmora {

Observable::Observable() = default;

Observable::~Observable() = default;

bool Observable::matchesClassTag(const char* name) {
  return name != nullptr && std::strcmp(name, "Observable") == 0;
}

std::string Observable::classTag() const { return "Observable"; }

bool Observable::isKindOf(const char* name) const { return matchesClassTag(name); }

void Observable::attachObserver(PipelineObserver* observer) { m_Observers.push_back(observer); }

void Observable::detachObserver(PipelineObserver* observer) {
  auto found = std::find(m_Observers.begin(), m_Observers.end(), observer);
  if (found != m_Observers.end()) {
    m_Observers.erase(found);
  }
}

void Observable::broadcastMessage(PipelineMessage& message) {
  if (!m_MessageOrigin.empty()) {
    message.setOrigin(m_MessageOrigin);
  }
  // Indexing the live list keeps delivery safe when an observer attaches or detaches during its
  // own call; a null entry cannot be called and is passed over.
  for (size_t i = 0; i < m_Observers.size(); ++i) {
    PipelineObserver* observer = m_Observers[i];
    if (observer != nullptr) {
      observer->receiveMessage(message);
    }
  }
}

Observable::ObserverList Observable::observerList() const { return m_Observers; }

void Observable::setObserverList(const ObserverList& observers) { m_Observers = observers; }

void Observable::setMessageOrigin(const std::string& origin) { m_MessageOrigin = origin; }

std::string Observable::messageOrigin() const { return m_MessageOrigin; }

}  // namespace Velmora

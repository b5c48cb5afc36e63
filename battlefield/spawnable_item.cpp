// The pick-up's flight: a short burst, then a quadratic curve bent to the left, ending at the counter.
#include "battlefield/spawnable_item.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "shell/smart_pool.h"

Routine SpawnableItem::IMove(std::string sprite, float x, float y, float speed,
                             std::function<void()> callback) {
  if (Img) {
    Img->sprite = sprite;
    Img->SetNativeSize();
  }
  Transform& tf = transform();
  burstPoint = tf.position() +
               Vector3{Random::Cosmetic().Range(-0.5f, 0.5f), Random::Cosmetic().Range(-0.5f, 0.5f), 0};
  // Steps are per 0.02 s of frame time, so the flight looks the same at any frame rate.
  while ((tf.position() - burstPoint).magnitude() > 0.2f) {
    const float step = speed * 10 * Time::unscaledDeltaTime();
    Vector3 toBurst = burstPoint - tf.position();
    float distance = toBurst.magnitude();
    tf.SetPosition(distance <= step ? burstPoint : tf.position() + toBurst * (step / distance));
    co_await NextFrame();
  }
  startPoint = tf.position();
  const Vector3 end{x, y, startPoint.z};
  const float r = Random::Cosmetic().Range(-4.0f, -2.0f);
  controlPoint = {r + (startPoint.x + end.x) * 0.5f, (startPoint.y + end.y) / 3, startPoint.z};
  t = 0;
  // Ends at t = 1 even if the curve never comes within 0.3 of the destination.
  while ((tf.position() - end).magnitude() > 0.3f && t < 1) {
    t = std::min(1.0f, t + speed * Time::unscaledDeltaTime());
    const float u = 1 - t;
    tf.SetPosition(startPoint * (u * u) + controlPoint * (2 * u * t) + end * (t * t));
    co_await NextFrame();
  }
  if (callback) callback();
  Quorvane::Tools::SmartPool::Instance()->Despawn(&gameObject());
}

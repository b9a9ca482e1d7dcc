; A tide compiled into actions: the sandbank is dry from 5 to 15.
(define (domain tidal-timeline)
  (:requirements :typing :durative-actions)
  (:types boat)
  (:predicates (moored ?b - boat) (midway ?b - boat) (across ?b - boat) (deep)
               (night) (morning_started) (daylight) (tide-high) (tide-low) (tide-over))

  (:durative-action cross-the-sheltered-reach-from-the-quay-to-the-green-buoy
    :parameters (?b - boat) :duration (= ?duration 4)
    :condition (and (at start (moored ?b)) (at start (morning_started)))
    :effect (and (at start (not (moored ?b))) (at end (midway ?b))))

  (:durative-action cross-the-sandbank
    :parameters (?b - boat) :duration (= ?duration 6)
    :condition (and (at start (midway ?b)) (over all (deep)))
    :effect (and (at start (not (midway ?b))) (at end (across ?b))))

  (:durative-action wait-1
    :parameters () :duration (= ?duration 5)
    :condition (and (over all (tide-high)) (over all (daylight)))
    :effect (and (at end (not (tide-high))) (at end (tide-low))))

  (:durative-action ebbs-1
    :parameters () :duration (= ?duration 10)
    :condition (and (over all (tide-low)) (over all (daylight)))
    :effect (and (at start (not (deep))) (at end (deep)) (at end (not (tide-low))) (at end (tide-over))))

  (:durative-action whole-morning
    :parameters () :duration (= ?duration 15)
    :condition (at start (night))
    :effect (and (at start (not (night))) (at start (morning_started)) (at start (tide-high))
                 (at start (daylight)) (at end (not (daylight))))))

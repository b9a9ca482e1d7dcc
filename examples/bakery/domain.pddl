; A bakery makes trays of bread and takes them to shops by van.
; Baking needs flour and a free oven; driving takes as long as the road is.
(define (domain bakery)
  (:requirements :typing :durative-actions :fluents)
  (:types tray oven van place)
  (:constants bakehouse - place)
  (:predicates (empty ?t - tray) (free ?o - oven)
               (stands ?t - tray ?p - place) (carries ?v - van ?t - tray)
               (parked ?v - van ?p - place) (road ?from ?to - place))
  (:functions (flour) (distance ?from ?to - place))

  (:durative-action bake
    :parameters (?t - tray ?o - oven)
    :duration (= ?duration 30)
    :condition (and (at start (empty ?t)) (at start (free ?o)) (at start (>= (flour) 2)))
    :effect (and (at start (not (empty ?t))) (at start (not (free ?o))) (at start (decrease (flour) 2))
                 (at end (free ?o)) (at end (stands ?t bakehouse))))

  (:durative-action load
    :parameters (?t - tray ?v - van ?p - place)
    :duration (= ?duration 2)
    :condition (and (at start (stands ?t ?p)) (over all (parked ?v ?p)))
    :effect (and (at start (not (stands ?t ?p))) (at end (carries ?v ?t))))

  (:durative-action hand-over
    :parameters (?t - tray ?v - van ?p - place)
    :duration (= ?duration 2)
    :condition (and (at start (carries ?v ?t)) (over all (parked ?v ?p)))
    :effect (and (at start (not (carries ?v ?t))) (at end (stands ?t ?p))))

  (:durative-action drive
    :parameters (?v - van ?from ?to - place)
    :duration (= ?duration (distance ?from ?to))
    :condition (and (at start (parked ?v ?from)) (at start (road ?from ?to)))
    :effect (and (at start (not (parked ?v ?from))) (at end (parked ?v ?to)))))

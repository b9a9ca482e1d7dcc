; Vans carry parcels between towns, all at the same time.
(define (domain haulage)
  (:requirements :strips :typing :fluents :durative-actions)
  (:types town van parcel)
  (:predicates (road ?from ?to - town) (parked ?v - van ?t - town)
               (lies ?p - parcel ?t - town) (carries ?v - van ?p - parcel))
  (:functions (length ?from ?to - town))
  (:durative-action drive
    :parameters (?v - van ?from ?to - town)
    :duration (= ?duration (length ?from ?to))
    :condition (and (at start (parked ?v ?from)) (at start (road ?from ?to)))
    :effect (and (at start (not (parked ?v ?from))) (at end (parked ?v ?to))))
  (:durative-action collect
    :parameters (?p - parcel ?v - van ?t - town)
    :duration (= ?duration 1)
    :condition (and (over all (parked ?v ?t)) (at start (lies ?p ?t)))
    :effect (and (at start (not (lies ?p ?t))) (at end (carries ?v ?p))))
  (:durative-action hand-over
    :parameters (?p - parcel ?v - van ?t - town)
    :duration (= ?duration 1)
    :condition (and (over all (parked ?v ?t)) (at start (carries ?v ?p)))
    :effect (and (at start (not (carries ?v ?p))) (at end (lies ?p ?t)))))
